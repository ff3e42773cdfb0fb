/*
 * Keeps a table of which animation runs on which rectangle, keyed by object id, and starts,
 * replaces and stops animations through it. The table sits in static state beside a reference to
 * the service object, so queries and stops work without creating that object. Play records the
 * instance, starts it, then subscribes to its OnStopped; a PlayOnce end, a stop and a replacement
 * lead to Forget, which removes the record only while it belongs to that instance. Fades of
 * AlphaGroups are tracked apart, in the service object itself.
 */
#include "framework/menus/AnimationService.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {
namespace {

// The subscription is declared last and so destroyed first, while the instance whose signal it
// listens to still exists.
struct Record {
  std::shared_ptr<AnimationInstance> instance;
  platform::ScopedConnection stoppedSubscription;
};

struct ServiceState {
  platform::Ref<AnimationService> instance;
  std::unordered_map<uint64_t, Record> animationInstances;
  std::function<platform::SceneObject*()> hostProvider;
};

ServiceState& State() {
  static ServiceState state;
  [[maybe_unused]] static const bool registered = platform::StaticResets::Register([] { State() = {}; });
  return state;
}

// Index in the high half, generation in the low: index 5 and generation 3 give 5 * 2^32 + 3, so
// the same index with another generation gets another key.
uint64_t KeyOf(const platform::Object& o) {
  return (static_cast<uint64_t>(o.Id().index) << 32) | o.Id().generation;
}

bool IsMissing(const platform::UiRect* rt) {
  return !rt || rt->IsDestroyPending() || !platform::Object::IsAlive(rt->Id()) || rt->sceneObject().IsDestroyPending();
}

}  // namespace

AnimationService* AnimationService::Instance() {
  ServiceState& state = State();
  if (AnimationService* service = state.instance.Get()) return service;
  if (!platform::Engine::Current()) return nullptr;
  platform::SceneObject& object = platform::SceneObject::Create(INSTANCE_NAME);
  platform::SceneObject* host = state.hostProvider ? state.hostProvider() : nullptr;
  if (host) {
    object.SetParent(host, false);
    object.transform().SetLocalPosition({0, 0, 0});
  } else {
    platform::DontDestroyOnLoad(object);
  }
  state.instance.Reset(&object.AddComponent<AnimationService>());
  return state.instance.Get();
}

bool AnimationService::exists() { return State().instance.Get() != nullptr; }

// Read only when the service object is made; one that already exists keeps its parent.
void AnimationService::SetHostProvider(std::function<platform::SceneObject*()> provider) {
  State().hostProvider = std::move(provider);
}

std::shared_ptr<AnimationInstance> AnimationService::Play(platform::UiRect* rt,
                                                          const std::shared_ptr<AnimationSettings>& animationToPlay,
                                                          std::function<void()> onEnd) {
  return Play(rt, animationToPlay, 0, std::move(onEnd));
}

std::shared_ptr<AnimationInstance> AnimationService::Play(platform::UiRect* rt,
                                                          const std::shared_ptr<AnimationSettings>& animationToPlay,
                                                          float delay, std::function<void()> onEnd) {
  if (IsMissing(rt)) {
    platform::Log::Warning("Trying to animate a null RectTransform...");
    return nullptr;
  }
  if (!animationToPlay) {
    platform::Log::Warning("Trying to play a null AnimationSetting...");
    return nullptr;
  }
  AnimationService* service = Instance();
  if (!service) return nullptr;
  const uint64_t key = KeyOf(*rt);
  // Comes before CreateInstance, so the new instance is built after the old one has written its
  // end pose. The old run's onEnd is not called.
  Stop(rt);

  std::shared_ptr<AnimationInstance> instance = animationToPlay->CreateInstance(*service, *rt);
  if (!instance) return nullptr;
  // The callbacks only compare this pointer. Capturing the shared_ptr in the OnStopped listener
  // would make the instance hold itself alive.
  const AnimationInstance* raw = instance.get();
  std::function<void()> end;
  if (animationToPlay->PlayBackType() == AnimationSettings::AnimationPlayBackType::PlayOnce) {
    end = [key, raw, onEnd = std::move(onEnd)] {
      // Forgotten before onEnd, so a callback that plays on this rectangle again finds no old
      // record to stop.
      Forget(key, raw);
      if (onEnd) onEnd();
    };
  } else {
    end = std::move(onEnd);
  }
  // Recorded before Play because a PlayOnce run of no length can end inside it, and its Forget
  // must find the record; recorded later, the finished instance would still count as animated.
  State().animationInstances[key] = Record{instance, {}};
  instance->Play(delay, std::move(end));
  platform::Connection subscription = instance->OnStopped.Subscribe([key, raw] { Forget(key, raw); });
  // Looked up again: the run may have ended inside Play, or its onEnd may have put another
  // instance under this key.
  auto it = State().animationInstances.find(key);
  if (it != State().animationInstances.end() && it->second.instance.get() == raw)
    it->second.stoppedSubscription = std::move(subscription);
  return instance;
}

std::shared_ptr<AnimationSequence> AnimationService::Play(
    platform::UiRect* rt, const std::vector<std::shared_ptr<AnimationSettings>>* animationsToPlay) {
  if (IsMissing(rt)) {
    platform::Log::Warning("Trying to animate a null RectTransform...");
    return nullptr;
  }
  if (!animationsToPlay) {
    platform::Log::Warning("Trying to play a null AnimationSetting sequence...");
    return nullptr;
  }
  auto sequence = std::make_shared<AnimationSequence>(*rt, *animationsToPlay);
  sequence->Start();
  return sequence;
}

platform::RoutineHandle AnimationService::Play(platform::Routine routine) {
  AnimationService* service = Instance();
  return service ? service->StartRoutine(std::move(routine)) : platform::RoutineHandle{};
}

void AnimationService::Stop(platform::RoutineHandle& routine) {
  // Does not use Instance(), so that stopping never creates a service; the handle is cleared
  // either way.
  if (AnimationService* service = State().instance.Get()) service->StopRoutine(routine);
  routine.Clear();
}

void AnimationService::Stop(platform::UiRect* rt) {
  if (IsMissing(rt)) return;
  const uint64_t key = KeyOf(*rt);
  auto it = State().animationInstances.find(key);
  if (it == State().animationInstances.end()) return;
  // Holds the instance through its own Stop, whose signal reaches Forget and erases the record;
  // `it` must not be used after that.
  std::shared_ptr<AnimationInstance> instance = it->second.instance;
  instance->Stop();
  // Does nothing when the signal has already removed the record; it matters for a stop that comes
  // before Play has subscribed.
  Forget(key, instance.get());
}

void AnimationService::Stop(const std::shared_ptr<AnimationInstance>& instance) {
  if (instance) Stop(instance->Rt());
}

void AnimationService::StopAllAnimations() {
  // A copy is walked because stopping erases from the map, which would invalidate the loop's
  // iterator.
  std::vector<std::pair<uint64_t, std::shared_ptr<AnimationInstance>>> records;
  for (const auto& [key, record] : State().animationInstances) records.emplace_back(key, record.instance);
  // Records of destroyed rectangles go too: their routines are stopped all the same.
  for (const auto& [key, instance] : records) {
    instance->Stop();
    Forget(key, instance.get());
  }
}

bool AnimationService::IsAnimated(const platform::UiRect* rt) {
  return !IsMissing(rt) && State().animationInstances.contains(KeyOf(*rt));
}

std::vector<std::shared_ptr<AnimationInstance>> AnimationService::InstancesPlayingSetting(
    const AnimationSettings* setting) {
  std::vector<std::shared_ptr<AnimationInstance>> out;
  for (const auto& [key, record] : State().animationInstances)
    if (record.instance->Settings().get() == setting) out.push_back(record.instance);
  return out;
}

platform::Invocation AnimationService::ActionIn(std::function<void()> action, float delay) {
  AnimationService* service = Instance();
  if (!action || !service) return {};
  return platform::Invoke(*service, delay, std::move(action), {.phase = platform::InvokePhase::Routines});
}

void AnimationService::FadeIn(platform::AlphaGroup* alphaGroup, float duration, std::function<void()> onEnd) {
  // Starts from alpha 0 whatever the group shows now: a group at 0.6 drops to 0 first.
  Fade(alphaGroup, INVISIBLE, VISIBLE, duration, std::move(onEnd));
}

void AnimationService::FadeOut(platform::AlphaGroup* alphaGroup, float duration, std::function<void()> onEnd) {
  Fade(alphaGroup, VISIBLE, INVISIBLE, duration, std::move(onEnd));
}

void AnimationService::Fade(platform::AlphaGroup* group, float from, float to, float duration,
                            std::function<void()> onEnd) {
  if (!group) return;
  AlphaGroupInfo& info = _playingAlphaGroups[KeyOf(*group)];
  // An earlier fade of this group must stop first, or both would write its alpha each frame.
  StopRoutine(info.routine);
  info.group.Reset(group);
  info.routine = StartRoutine(FadeRoutine(info.group, from, to, duration, std::move(onEnd)));
}

platform::Routine AnimationService::FadeRoutine(platform::Ref<platform::AlphaGroup> group, float from, float to,
                                                float duration, std::function<void()> onEnd) {
  if (!group) co_return;
  group->SetAlpha(from);
  float elapsed = 0;
  while (elapsed < duration) {
    co_await platform::NextFrame{};
    if (!group) co_return;
    elapsed += platform::Time::DeltaTime();
    // The clamp covers the last frame: 0.6 elapsed of a 0.5 duration would give 1.2.
    group->SetAlpha(from + (to - from) * std::min(elapsed / duration, 1.0f));
  }
  // With a duration of 0 or less the loop is skipped, and this sets the end alpha at once.
  group->SetAlpha(to);
  if (onEnd) onEnd();
}

void AnimationService::Forget(uint64_t key, const AnimationInstance* instance) {
  auto& records = State().animationInstances;
  auto it = records.find(key);
  // Only the instance's own record: a replaced instance stopped later leaves its successor be.
  if (it == records.end() || it->second.instance.get() != instance) return;
  // Moved out so that this reference to the instance is released only after the erase has
  // finished.
  std::shared_ptr<AnimationInstance> keep = std::move(it->second.instance);
  records.erase(it);  // and with it the stopped subscription
}

void AnimationService::OnDestroy() {
  ServiceState& state = State();
  // A former service destroyed after a new one took over must not clear the new one's records.
  // Dropping the records below raises no OnStopped and sets no end pose.
  if (state.instance.Get() != this) return;
  state.instance.Reset();
  // Their routines ran on this object and are gone with it.
  state.animationInstances.clear();
}

}  // namespace framework::menus
