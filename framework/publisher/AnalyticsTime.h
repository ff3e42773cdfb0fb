#pragma once
// The session's play time: real time summed frame by frame, each frame counting for at most one
// second, so a pause or a stall adds at most a second. Made before the first scene and kept for
// the whole run. The clock is the engine's real time unless a test sets another source.

#include <functional>
#include <optional>

#include "framework/app/SingletonAutoInitialize.h"

namespace framework::publisher {

class AnalyticsTime : public app::SingletonAutoInitialize<AnalyticsTime> {
public:
  float SessionPlaytime() const { return sessionPlaytime; }
  // The instance's play time; 0 without one.
  static float SessionPlaytimeNow();

  // Seconds of real time; null restores the engine's real time.
  static void SetNowSource(std::function<double()> source);
  // Makes sure the type's registration is linked in.
  static bool Registered();

private:
  void OnStart() override;
  void OnUpdate() override;
  static double Now();

  std::optional<double> previousDateTimeNow;
  double timeSpan = 0;
  float sessionPlaytime = 0;
};

}  // namespace framework::publisher
