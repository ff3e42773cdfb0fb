/*
 * Moves a rectangle from one pose to another over time and can fade its AlphaGroup alongside. Play
 * picks the end action from the settings' playback type, then starts one coroutine for the pose
 * and one for the fade. The pose coroutine turns elapsed time into a curve ratio, which Apply
 * hands to the settings' UpdateCallback. Both coroutines hold a shared_ptr to the instance and
 * take the direction as an argument, so flipping _reversed later does not turn a run already
 * started.
 */
#include "framework/menus/AnimationInstance.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/menus/AnimationSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {
namespace {

using platform::Mat4;
using platform::Quat;
using platform::Vec3;

// Starts `routine` on `caster`; an empty handle when it could not start or already finished.
platform::RoutineHandle StartOn(platform::Component* caster, platform::Routine routine) {
  if (!caster) return {};
  platform::RoutineHandle handle = caster->StartRoutine(std::move(routine));
  platform::Engine* engine = platform::Engine::Current();
  // A routine can finish inside StartRoutine, for example a fade with no duration, and its handle
  // must not be stored as if it still ran.
  if (!engine || !engine->routines().IsRunning(handle)) handle.Clear();
  return handle;
}

void StopOn(platform::Component* caster, platform::RoutineHandle& handle) {
  if (caster) caster->StopRoutine(handle);
  handle.Clear();
}

}  // namespace

Mat4 AnimationPose::Matrix() const {
  return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

AnimationPose AnimationPose::FromMatrix(const Mat4& m) {
  AnimationPose pose;
  pose.position = Vec3(m[3]);
  glm::mat3 axes(m);
  const Vec3 fallback[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const float length = glm::length(axes[i]);
    pose.scale[i] = length;
    // A column of almost no length has no direction, and dividing by it would spoil the rotation,
    // so a unit axis stands in. A column (0, 2, 0) gives scale 2 and axis (0, 1, 0).
    axes[i] = length > 1e-6f ? axes[i] / length : fallback[i];
  }
  pose.rotation = glm::normalize(glm::quat_cast(axes));
  return pose;
}

AnimationInstance::AnimationInstance(platform::Component& caster, platform::UiRect& rt,
                                     std::shared_ptr<AnimationSettings> animation)
    : _rt(&rt), _settings(std::move(animation)), _caster(&caster) {}

AnimationInstance::AnimationInstance(platform::Component& caster, platform::UiRect& rt,
                                     std::shared_ptr<AnimationSettings> animation, const Mat4& from, const Mat4& to)
    : AnimationInstance(caster, rt, std::move(animation), AnimationPose::FromMatrix(from),
                        AnimationPose::FromMatrix(to)) {}

AnimationInstance::AnimationInstance(platform::Component& caster, platform::UiRect& rt,
                                     std::shared_ptr<AnimationSettings> animation, const AnimationPose& from,
                                     const AnimationPose& to)
    : _rt(&rt), _settings(std::move(animation)), _caster(&caster), _from(from), _to(to) {}

std::shared_ptr<AnimationInstance> AnimationInstance::Translate(platform::Component& caster, platform::UiRect& rt,
                                                                std::shared_ptr<AnimationSettings> animation,
                                                                Vec3 from, Vec3 to) {
  AnimationPose a, b;
  a.position = from;
  b.position = to;
  return std::make_shared<AnimationInstance>(caster, rt, std::move(animation), a, b);
}

std::shared_ptr<AnimationInstance> AnimationInstance::Rotate(platform::Component& caster, platform::UiRect& rt,
                                                             std::shared_ptr<AnimationSettings> animation, Quat from,
                                                             Quat to) {
  AnimationPose a, b;
  a.rotation = from;
  b.rotation = to;
  return std::make_shared<AnimationInstance>(caster, rt, std::move(animation), a, b);
}

std::shared_ptr<AnimationInstance> AnimationInstance::Scale(platform::Component& caster, platform::UiRect& rt,
                                                            std::shared_ptr<AnimationSettings> animation, Vec3 from,
                                                            Vec3 to) {
  AnimationPose a, b;
  a.scale = from;
  b.scale = to;
  return std::make_shared<AnimationInstance>(caster, rt, std::move(animation), a, b);
}

// `m` acts in the pose's own space: an unrotated pose at x 10 with scale 2, multiplied by a move
// of 3 along x, ends at x 16.
AnimationInstance& AnimationInstance::MultiplyFromMatrix(const Mat4& m) {
  _from = AnimationPose::FromMatrix(_from.Matrix() * m);
  return *this;
}

AnimationInstance& AnimationInstance::MultiplyToMatrix(const Mat4& m) {
  _to = AnimationPose::FromMatrix(_to.Matrix() * m);
  return *this;
}

Vec3 AnimationInstance::PositionAt(float ratio) const { return _from.position + (_to.position - _from.position) * ratio; }

Vec3 AnimationInstance::ScaleAt(float ratio) const { return _from.scale + (_to.scale - _from.scale) * ratio; }

Quat AnimationInstance::RotationAt(float ratio) const { return platform::math::SlerpUnclamped(_from.rotation, _to.rotation, ratio); }

// Asks the engine because a routine that ends early, as when the rectangle is destroyed, leaves
// its handle set. A fade still running counts as playing even after the pose has arrived.
bool AnimationInstance::IsPlaying() const {
  platform::Engine* engine = platform::Engine::Current();
  return engine && (engine->routines().IsRunning(_animationRoutine) || engine->routines().IsRunning(_fadeRoutine));
}

void AnimationInstance::Play(float delay, std::function<void()> onEnd) {
  if (!_settings) return;
  std::function<void()> end;
  switch (_settings->PlayBackType()) {
    case AnimationSettings::AnimationPlayBackType::Loop:
    case AnimationSettings::AnimationPlayBackType::PingPong:
      // Flipped before the routines below are given it, so successive PingPong runs alternate in
      // direction.
      if (_settings->PlayBackType() == AnimationSettings::AnimationPlayBackType::PingPong) _reversed = !_reversed;
      // The routine holding this callback keeps the instance alive while it runs.
      end = [this, onEnd = std::move(onEnd)] {
        // Passing no callback makes the caller's onEnd fire after the first run only; the 0 makes
        // each repeat wait the settings' own delay again. The next run is set up before onEnd is
        // called.
        Play(0, nullptr);
        if (onEnd) onEnd();
      };
      break;
    case AnimationSettings::AnimationPlayBackType::PlayOnce:
    default:
      end = [this, onEnd = std::move(onEnd)] {
        // Cleared before onEnd: if the callback starts a new run, clearing afterwards would wipe
        // that run's handle.
        _animationRoutine.Clear();
        if (onEnd) onEnd();
      };
      break;
  }
  platform::Component* caster = _caster.Get();
  // AlphaGroup() also fills _alphaGroup, which FadeRoutine reads directly, so this check has to
  // come before the fade starts.
  if (_settings->Fade() && AlphaGroup()) {
    StopOn(caster, _fadeRoutine);
    _fadeRoutine = StartOn(caster, FadeRoutine(shared_from_this(), _reversed));
  }
  StopOn(caster, _animationRoutine);
  // Play(2) waits 2 seconds whatever the settings say; Play(0) waits the settings' delay. The fade
  // does not share this wait and uses its own _fadeDelay.
  const float wait = delay > 0 ? delay : _settings->_delay;
  _animationRoutine = StartOn(caster, AnimationRoutine(shared_from_this(), wait, std::move(end), _reversed));
}

void AnimationInstance::Stop() {
  platform::Component* caster = _caster.Get();
  StopOn(caster, _animationRoutine);
  StopOn(caster, _fadeRoutine);
  // Comes after both routines are stopped, so neither can overwrite this pose, and before the
  // signal, so listeners find it in place. The run's onEnd is not called.
  if (_settings) Apply(_settings->ValueFromCurve(1));
  _onStopped.Raise();
}

void AnimationInstance::Apply(float ratio) {
  if (_rt.Get() && _settings) _settings->UpdateCallback(*this, ratio);
}

platform::AlphaGroup* AnimationInstance::AlphaGroup() {
  // A failed search is remembered too: a group added to the rectangle later is not picked up by
  // this instance.
  if (!_alphaGroupLooked) {
    _alphaGroupLooked = true;
    if (platform::UiRect* rt = _rt.Get()) _alphaGroup.Reset(rt->GetComponent<platform::AlphaGroup>());
  }
  return _alphaGroup.Get();
}

platform::Routine AnimationInstance::AnimationRoutine(std::shared_ptr<AnimationInstance> self, float delay,
                                                      std::function<void()> onEnd, bool reversed) {
  const AnimationSettings& settings = *self->_settings;
  if (!self->_rt || !self->_caster) co_return;
  bool waited = false;
  if (delay > 0) {
    if (!settings._delayBeforeFirstIteration) self->Apply(settings.ValueFromCurve(0));
    co_await platform::WaitRealSeconds{delay};
    waited = true;
  }
  float timer = 0;
  while (true) {
    // Checked again after each wait, as the rectangle may be destroyed meanwhile; the run then
    // ends without onEnd.
    if (!self->_rt) co_return;
    // The strict test keeps a zero duration out of the division. With a duration of 2 and timer
    // 0.5, the curve is read at 0.25, or at 0.75 when reversed.
    if (timer < settings._duration) {
      const float a = timer / settings._duration;
      self->Apply(settings.ValueFromCurve(reversed ? 1 - a : a));
      timer += platform::Time::UnscaledDeltaTime();
      co_await platform::NextFrame{};
      waited = true;
      continue;
    }
    // A repeating run of no length still takes a frame, so that it cannot restart itself forever
    // inside one call.
    if (!waited && settings.PlayBackType() != AnimationSettings::AnimationPlayBackType::PlayOnce) {
      co_await platform::NextFrame{};
      if (!self->_rt) co_return;
    }
    // The loop stops short of the end: with duration 1 and frames of 0.3 its last ratio is 0.9, so
    // the exact end pose is set here.
    self->Apply(settings.ValueFromCurve(reversed ? 0 : 1));
    onEnd();
    co_return;
  }
}

platform::Routine AnimationInstance::FadeRoutine(std::shared_ptr<AnimationInstance> self, bool reversed) {
  const AnimationSettings& settings = *self->_settings;
  platform::AlphaGroup* group = self->_alphaGroup.Get();
  if (settings._fadeDuration <= 0 || !group) co_return;
  const bool in = settings._fadeDirection == AnimationSettings::AnimationDirection::In;
  const float a0 = group->ClampedAlpha();
  const bool fresh = a0 == 0 || a0 == 1;
  // A group at exactly 0 or 1 gets a full fade; one caught in between goes on from its present
  // alpha.
  const float from = fresh ? (in ? 0.0f : 1.0f) : a0;
  const float to = in ? 1.0f : 0.0f;
  if (settings._fadeDelay > 0) {
    group->SetAlpha(from);
    co_await platform::WaitRealSeconds{settings._fadeDelay};
  }
  float length = settings._fadeDuration;
  // Shortened to the part left: a 2 second fade in from alpha 0.25 takes 2 * 0.75 = 1.5 seconds, a
  // fade out from there 0.5.
  if (!fresh) length *= in ? 1 - a0 : a0;
  float timer = 0;
  while (timer < length) {
    group = self->_alphaGroup.Get();
    if (!group) co_return;
    const float t = timer / length;
    group->SetAlpha(from + (to - from) * (reversed ? 1 - t : t));
    timer += platform::Time::UnscaledDeltaTime();
    co_await platform::NextFrame{};
  }
  group = self->_alphaGroup.Get();
  if (!group) co_return;
  group->SetAlpha(reversed ? from : to);
  self->_fadeRoutine.Clear();
}

}  // namespace framework::menus
