#pragma once
// The framework's ready-made analytics vocabulary for games: one current SDK level object with
// progression and custom events, and LevelEvent / StepEvent builders that name level and
// level-part events ("Level_0003", "Level_0003:Part_0002:Boss") and send them straight to the
// analytics backend as design and progression events. Times are session play time
// (AnalyticsTime). Builders are cached per level index and per part index; every method returns
// its builder so calls chain: Analytics::GetLevel(3).SetWorld(1).ProgressionStart();

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace framework::publisher {

class ILevel;
class LevelEvent;

class StepEvent {
public:
  StepEvent(LevelEvent& levelEvent, int partIndex);

  const std::string& Index() const { return index; }
  StepEvent& CustomEvent(std::string_view name);
  StepEvent& CustomEvent(std::string_view name, float value);
  StepEvent& ProgressionStart();
  StepEvent& ProgressionComplete();
  StepEvent& ProgressionFailed();
  StepEvent& ProgressionTime();
  StepEvent& Reset();
  StepEvent& Skip();

private:
  std::string Prefix() const;
  LevelEvent* levelEvent;
  std::string index;
  float sessionPlaytimeStart = 0;
};

class LevelEvent {
public:
  LevelEvent(int levelIndex, std::string_view identifier);

  const std::string& Index() const { return index; }
  const std::string& IndexAndWorld() const { return indexAndWorld; }
  LevelEvent& SetWorld(int worldIndex);
  StepEvent& GetStep(int partIndex);
  LevelEvent& CustomEvent(std::string_view name);
  LevelEvent& CustomEvent(std::string_view name, float value);
  LevelEvent& ProgressionStart();
  LevelEvent& ProgressionComplete();
  LevelEvent& ProgressionFailed();
  LevelEvent& ProgressionTime();
  LevelEvent& Reset();
  LevelEvent& Skip();
  LevelEvent& Money(int value, int valueInWallet);
  LevelEvent& Score(int value);
  LevelEvent& Progression(int value);
  LevelEvent& PlayerPerformance(std::string_view name, std::variant<int, float, std::string> value);
  LevelEvent& IncrementalUpgrade(std::string_view name, int level);
  LevelEvent& IncrementalOfflineReward(int value);

private:
  std::string index;
  std::string id;
  bool hasId = false;
  std::string world;
  bool hasWorld = false;
  std::string indexAndWorld;
  std::map<int, std::unique_ptr<StepEvent>> stepEvents;
  StepEvent* bStepEvent = nullptr;
  float sessionPlaytimeStart = 0;
};

class Analytics {
public:
  static void SetLevel(int levelNumber);
  static void SetLevel(int levelNumber, std::string_view levelIdentifier);
  static void SetLevel(std::string_view levelIdentifier);
  // The current level object; null before SetLevel.
  static std::shared_ptr<ILevel> CurrentLevel();
  // The event record forms of the SDK are not offered: the level's plain calls are made.
  static void ProgressionStart();
  static void ProgressionCompleted();
  static void ProgressionFailed();
  static void CustomEvent(std::string_view eventId);
  static void CustomEvent(std::string_view eventId, float eventValue);
  // The cached builder for that index (the identifier of the first call sticks).
  static LevelEvent& GetLevel(int index, std::string_view id = {});
};

}  // namespace framework::publisher
