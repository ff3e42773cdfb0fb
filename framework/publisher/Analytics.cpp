/*
 * Keeps two independent routes to analytics. SetLevel stores an SDK level object, and the
 * progression and custom calls of Analytics are forwarded to it, or dropped while there is none.
 * GetLevel instead hands out a cached LevelEvent, whose sending methods, like those of the
 * StepEvents it owns, compose an event name and send it at once. Each builder stores the playtime
 * at ProgressionStart, and completion or failure sends the difference, so the start has to come
 * first. The current level and the cached builders live in one static state that a reset replaces.
 */
#include "framework/publisher/Analytics.h"

#include "framework/publisher/AnalyticsTime.h"
#include "framework/publisher/QuorvelSDK.h"
#include "platform/backends/Backends.h"
#include "platform/base/Format.h"
#include "platform/core/StaticResets.h"

#include <fmt/format.h>

namespace framework::publisher {
namespace {

struct BridgeState {
  std::map<int, std::unique_ptr<LevelEvent>> levelEvents;
  LevelEvent* bLevelEvent = nullptr;
  std::shared_ptr<ILevel> currentLevel;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

// The reset destroys the cached builders, so references got from GetLevel must not be kept across
// it.
const bool s_reset = platform::StaticResets::Register([] { State() = BridgeState{}; });

platform::IAnalytics& Sdk() { return platform::Backends::GetAnalytics(); }
std::string Four(int value) { return platform::Format::Int(value, "D4"); }
float Playtime() { return AnalyticsTime::SessionPlaytimeNow(); }

}  // namespace

// Holds a plain pointer to the owner; for a step made by GetStep it stays valid because the
// LevelEvent owns the step and so outlives it.
StepEvent::StepEvent(LevelEvent& owner, int partIndex) : levelEvent(&owner), index("Part_" + Four(partIndex)) {}

std::string StepEvent::Prefix() const { return levelEvent->Index() + ":" + index; }

StepEvent& StepEvent::CustomEvent(std::string_view name) {
  Sdk().DesignEvent(Prefix() + ":" + std::string(name));
  return *this;
}
StepEvent& StepEvent::CustomEvent(std::string_view name, float value) {
  Sdk().DesignEvent(Prefix() + ":" + std::string(name), value);
  return *this;
}
StepEvent& StepEvent::ProgressionStart() {
  Sdk().ProgressionEvent(platform::ProgressionStatus::Start, levelEvent->Index(), index);
  // Only this call sets the start; without it the value is 0 and the Time event carries the whole
  // session playtime.
  sessionPlaytimeStart = Playtime();
  return *this;
}
StepEvent& StepEvent::ProgressionComplete() {
  Sdk().ProgressionEvent(platform::ProgressionStatus::Complete, levelEvent->Index(), index);
  return ProgressionTime();
}
StepEvent& StepEvent::ProgressionFailed() {
  Sdk().ProgressionEvent(platform::ProgressionStatus::Fail, levelEvent->Index(), index);
  return ProgressionTime();
}
StepEvent& StepEvent::ProgressionTime() {
  // Started at 40 and completed at 65, the event carries 25. The start is left in place, so a
  // second call measures from the same moment.
  Sdk().DesignEvent("Time:" + Prefix(), Playtime() - sessionPlaytimeStart);
  return *this;
}
// Sends the event only; the stored start time is kept.
StepEvent& StepEvent::Reset() {
  Sdk().DesignEvent("Reset:" + Prefix());
  return *this;
}
StepEvent& StepEvent::Skip() {
  Sdk().DesignEvent("Skip:" + Prefix());
  return *this;
}

LevelEvent::LevelEvent(int levelIndex, std::string_view identifier)
    : index("Level_" + Four(levelIndex)), indexAndWorld(index) {
  // Without an identifier `hasId` stays false and progression events go out under the level index
  // alone.
  if (!identifier.empty()) {
    id = "LvlId_" + std::string(identifier);
    hasId = true;
  }
}

LevelEvent& LevelEvent::SetWorld(int worldIndex) {
  world = "World_" + Four(worldIndex);
  indexAndWorld = fmt::format("{}:{}", worldIndex, world);
  hasWorld = true;
  return *this;
}

StepEvent& LevelEvent::GetStep(int partIndex) {
  // The step is kept for later calls, so a start time stored through one GetStep call is still
  // there when another completes the same part.
  auto& slot = stepEvents[partIndex];
  if (!slot) slot = std::make_unique<StepEvent>(*this, partIndex);
  bStepEvent = slot.get();
  return *slot;
}

LevelEvent& LevelEvent::CustomEvent(std::string_view name) {
  Sdk().DesignEvent(index + ":" + std::string(name));
  return *this;
}
LevelEvent& LevelEvent::CustomEvent(std::string_view name, float value) {
  Sdk().DesignEvent(index + ":" + std::string(name), value);
  return *this;
}
LevelEvent& LevelEvent::ProgressionStart() {
  Sdk().ProgressionEvent(platform::ProgressionStatus::Start, index);
  // A level with an identifier is reported twice, under its index and under its id; the Time event
  // goes out under the index only.
  if (hasId) Sdk().ProgressionEvent(platform::ProgressionStatus::Start, id);
  sessionPlaytimeStart = Playtime();
  return *this;
}
LevelEvent& LevelEvent::ProgressionComplete() {
  Sdk().ProgressionEvent(platform::ProgressionStatus::Complete, index);
  if (hasId) Sdk().ProgressionEvent(platform::ProgressionStatus::Complete, id);
  return ProgressionTime();
}
LevelEvent& LevelEvent::ProgressionFailed() {
  Sdk().ProgressionEvent(platform::ProgressionStatus::Fail, index);
  if (hasId) Sdk().ProgressionEvent(platform::ProgressionStatus::Fail, id);
  return ProgressionTime();
}
LevelEvent& LevelEvent::ProgressionTime() {
  Sdk().DesignEvent("Time:" + index, Playtime() - sessionPlaytimeStart);
  return *this;
}
LevelEvent& LevelEvent::Reset() {
  Sdk().DesignEvent("Reset:" + index);
  return *this;
}
LevelEvent& LevelEvent::Skip() {
  Sdk().DesignEvent("Skip:" + index);
  return *this;
}
LevelEvent& LevelEvent::Money(int value, int valueInWallet) {
  // The amounts are sent as floats, so whole numbers above 16,777,216 may be rounded.
  Sdk().DesignEvent("ClaimableMoney:" + indexAndWorld, static_cast<float>(value));
  Sdk().DesignEvent("TotalMoney:" + indexAndWorld, static_cast<float>(valueInWallet));
  return *this;
}
LevelEvent& LevelEvent::Score(int value) {
  Sdk().DesignEvent("Score:" + indexAndWorld, static_cast<float>(value));
  return *this;
}
LevelEvent& LevelEvent::Progression(int value) {
  Sdk().DesignEvent("Progression:" + indexAndWorld, static_cast<float>(value));
  return *this;
}
LevelEvent& LevelEvent::PlayerPerformance(std::string_view name, std::variant<int, float, std::string> value) {
  std::string text;
  // The value becomes part of the event name instead of its number: "Speed" with 3 on level 3, no
  // world set, gives PlayerPerformance:Level_0003:Speed:3.
  if (auto* i = std::get_if<int>(&value)) text = fmt::format("{}", *i);
  else if (auto* f = std::get_if<float>(&value)) text = platform::Format::Float(*f);
  else text = std::get<std::string>(value);
  Sdk().DesignEvent("PlayerPerformance:" + indexAndWorld + ":" + std::string(name) + ":" + text);
  return *this;
}
LevelEvent& LevelEvent::IncrementalUpgrade(std::string_view name, int level) {
  // The upgrade level ends the name: "Speed" at 2 on level 3, no world set, gives
  // SpeedLvl:Level_0003:2.
  Sdk().DesignEvent(fmt::format("{}Lvl:{}:{}", name, indexAndWorld, level));
  return *this;
}
LevelEvent& LevelEvent::IncrementalOfflineReward(int value) {
  Sdk().DesignEvent("OfflineReward:" + indexAndWorld, static_cast<float>(value));
  return *this;
}

void Analytics::SetLevel(int levelNumber) { State().currentLevel = QuorvelSDK::Analytics().GetLevel(levelNumber); }
void Analytics::SetLevel(int levelNumber, std::string_view levelIdentifier) {
  State().currentLevel = QuorvelSDK::Analytics().GetLevel(levelNumber, levelIdentifier);
}
void Analytics::SetLevel(std::string_view levelIdentifier) {
  State().currentLevel = QuorvelSDK::Analytics().GetLevel(levelIdentifier);
}
std::shared_ptr<ILevel> Analytics::CurrentLevel() { return State().currentLevel; }

void Analytics::ProgressionStart() {
  if (auto& level = State().currentLevel) level->ProgressionStart();
}
void Analytics::ProgressionCompleted() {
  if (auto& level = State().currentLevel) level->ProgressionComplete();
}
void Analytics::ProgressionFailed() {
  if (auto& level = State().currentLevel) level->ProgressionFailed();
}
void Analytics::CustomEvent(std::string_view eventId) {
  if (auto& level = State().currentLevel) level->CustomEvent(eventId);
}
void Analytics::CustomEvent(std::string_view eventId, float eventValue) {
  if (auto& level = State().currentLevel) level->CustomEvent(eventId, eventValue);
}

LevelEvent& Analytics::GetLevel(int index, std::string_view id) {
  // An index asked for again returns the same builder, with its world, steps and start time as
  // they were left.
  auto& slot = State().levelEvents[index];
  if (!slot) slot = std::make_unique<LevelEvent>(index, id);
  State().bLevelEvent = slot.get();
  return *slot;
}

}  // namespace framework::publisher
