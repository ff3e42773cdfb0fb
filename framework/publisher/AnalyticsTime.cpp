/*
 * Adds up play time from the difference between successive clock readings, one per update. The
 * clock is read through Now, so a replaced source affects both the first reading and the later
 * ones.
 */
#include "framework/publisher/AnalyticsTime.h"

#include <algorithm>

#include "framework/app/SingletonBootstrap.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"

namespace framework::publisher {
namespace {

std::function<double()>& Source() {
  static std::function<double()> source;
  return source;
}

const bool s_reset = platform::StaticResets::Register([] { Source() = nullptr; });
[[maybe_unused]] const bool s_registered = app::SingletonBootstrap::RegisterAutoInitialize<AnalyticsTime>();

}  // namespace

bool AnalyticsTime::Registered() { return s_registered; }

void AnalyticsTime::SetNowSource(std::function<double()> source) { Source() = std::move(source); }

double AnalyticsTime::Now() {
  if (Source()) return Source()();
  return platform::Time::RealtimeSinceStartup();
}

float AnalyticsTime::SessionPlaytimeNow() {
  const AnalyticsTime* instance = Instance();
  return instance ? instance->sessionPlaytime : 0.0f;
}

void AnalyticsTime::OnStart() { previousDateTimeNow = Now(); }

void AnalyticsTime::OnUpdate() {
  const double now = Now();
  // Without an earlier reading the first update measures from itself and adds 0.
  if (!previousDateTimeNow) previousDateTimeNow = now;
  // A clock that steps back counts as 0, so play time never shrinks. After a 5 second gap timeSpan
  // is 5 but only 1 is added; the previous reading still moves to now, so the other 4 are dropped.
  timeSpan = std::max(0.0, now - *previousDateTimeNow);
  previousDateTimeNow = now;
  sessionPlaytime += static_cast<float>(std::min(timeSpan, 1.0));
}

}  // namespace framework::publisher
