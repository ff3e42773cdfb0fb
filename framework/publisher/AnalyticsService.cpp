/*
 * Turns level starts and ends into publisher events, keeping its state in one ServiceState that a
 * registered reset replaces. OnLevelStart stamps the start time and keeps the level object that
 * OnLevelEnd later reports to, so a start has to come before its success or fail. Both build a
 * colon-separated event name and hand it to Send, which passes it to the SDK and, when the
 * settings ask for it, to the log.
 */
#include "framework/publisher/AnalyticsService.h"

#include <fmt/format.h>

#include <cstdint>

#include "framework/app/FrameworkSettings.h"
#include "framework/publisher/AnalyticsTime.h"
#include "framework/publisher/PlayerRecordLink.h"
#include "framework/publisher/QuorvelSDK.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"

namespace framework::publisher {
namespace {

struct ServiceState {
  std::shared_ptr<ILevel> currentAnalyticsLevel;
  float startTime = 0;
  float stopTime = 0;
  bool started = false;
};

// Built on first use, so code running during static initialisation can reach it whatever the order
// of the files.
ServiceState& State() {
  static ServiceState state;
  return state;
}

const bool s_reset = platform::StaticResets::Register([] { State() = ServiceState{}; });

bool LogEventOnConsole() {
  auto settings = app::FrameworkSettings::AnalyticsSettings();
  return settings && settings->LogEventsSentInEditor();
}

}  // namespace

bool AnalyticsService::IsAnalyticsStarted() { return State().started; }

void AnalyticsService::StartAnalytics() {
  if (State().started) return;
  State().started = true;
  [[maybe_unused]] const bool timeRegistered = AnalyticsTime::Registered();
  if (LogEventOnConsole()) platform::Log::Info("[FRAMEWORK] Analytics started...");
}

std::string AnalyticsService::LevelAsString() {
  // Widened to 64 bits before adding 1, so the largest 32-bit counter cannot overflow. A counter
  // of 2 gives "0003".
  return platform::Format::Int(static_cast<int64_t>(PlayerRecordLink::LevelToLoad()) + 1, "D4");
}

std::shared_ptr<ILevel> AnalyticsService::CurrentAnalyticsLevel() { return State().currentAnalyticsLevel; }

void AnalyticsService::StartTimer() {
  State().stopTime = 0;
  State().startTime = platform::Time::time();
}

void AnalyticsService::StopTimer() { State().stopTime = platform::Time::time(); }

float AnalyticsService::GetCurrentLevelTime() { return platform::Time::time() - State().startTime; }

float AnalyticsService::GetLevelDuration() {
  // A stopTime of 0 stands for "still running". The first call then fixes the end, and later calls
  // return the same duration until StartTimer or StopTimer runs again.
  if (State().stopTime == 0) State().stopTime = platform::Time::time();
  return State().stopTime - State().startTime;
}

void AnalyticsService::OnLevelStart() {
  StartTimer();
  // Looked up by the raw counter, while the event text below uses counter + 1.
  State().currentAnalyticsLevel = QuorvelSDK::Analytics().GetLevel(PlayerRecordLink::LevelToLoad());
  State().currentAnalyticsLevel->ProgressionStart();
  const std::string level = LevelAsString();
  Send(std::string(PROGRESSION_TAG) + ":start:" + level + ":" + level);
}

void AnalyticsService::OnLevelSuccess() { OnLevelEnd(true); }
void AnalyticsService::OnLevelFail() { OnLevelEnd(false); }

void AnalyticsService::OnLevelEnd(bool success) {
  StopTimer();
  // Null when no level was started; the custom event below is sent all the same.
  if (const auto& level = State().currentAnalyticsLevel) {
    if (success) level->ProgressionComplete();
    else level->ProgressionFailed();
  }
  // Relies on StopTimer above having fixed the end. A duration of 12.5 s becomes "1250".
  const std::string hundredths = platform::Format::Pattern(static_cast<double>(GetLevelDuration()) * 100.0, "0");
  const std::string level = LevelAsString();
  Send(std::string(PROGRESSION_TAG) + (success ? ":success:" : ":fail:") + level + ":" + level + ":" + hundredths);
}

void AnalyticsService::SendFpsTestEvent(int averageFps) { Send(fmt::format("FPS_TEST:{}", averageFps)); }

void AnalyticsService::Send(const std::string& eventName) {
  QuorvelSDK::Analytics().CustomEvent(eventName);
  if (LogEventOnConsole()) platform::Log::Info(eventName);
}

}  // namespace framework::publisher
