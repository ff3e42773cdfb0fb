#pragma once
// The game's level progression as the publisher sees it. At level start the level object of the
// 0-based level counter reports its start and the custom event
// "customProgression:start:<level>:<level>" is sent (level = counter + 1, at least four digits);
// at a win or a loss the level object reports the result and
// "customProgression:success:<level>:<level>:<hundredths>" (or "fail") follows, with the level's
// duration in hundredths of a second of game time. With the framework's analytics settings
// asking for it, each event is also written to the log.

#include <memory>
#include <string>

namespace framework::publisher {

class ILevel;

class AnalyticsService {
public:
  static constexpr const char* PROGRESSION_TAG = "customProgression";

  static bool IsAnalyticsStarted();
  // Once per run.
  static void StartAnalytics();
  static void OnLevelStart();
  static void OnLevelSuccess();
  static void OnLevelFail();
  static void SendFpsTestEvent(int averageFps);

  // Seconds of game time since the level started, whether or not it has ended.
  static float GetCurrentLevelTime();
  // From start to end; ends the level now when it has not ended.
  static float GetLevelDuration();
  static void StartTimer();
  static void StopTimer();

  // (counter + 1) with at least four digits.
  static std::string LevelAsString();
  static std::shared_ptr<ILevel> CurrentAnalyticsLevel();

private:
  static void OnLevelEnd(bool success);
  static void Send(const std::string& eventName);
};

}  // namespace framework::publisher
