/*
 * Swaps the wall clock's source for fixed times and back, checking local and UTC answers at each
 * stage.
 */
#include "platform/base/WallClock.h"

#include <gtest/gtest.h>

using platform::CalendarTime;
using platform::WallClock;

namespace {

bool Plausible(const CalendarTime& t) {
  // Second 60 passes, as a leap second may report it.
  return t.year >= 2020 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour < 24 &&
         t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60;
}

}  // namespace

TEST(WallClockTest, AnInstalledSourceAnswersUntilAResetPutsTheDevicesClockBack) {
  EXPECT_TRUE(Plausible(WallClock::LocalNow()));
  EXPECT_TRUE(Plausible(WallClock::UtcNow()));
  // Only the hour differs, 4 against 1, so swapped local and UTC answers would fail.
  const CalendarTime local{2030, 2, 3, 4, 5, 6}, utc{2030, 2, 3, 1, 5, 6};
  WallClock::SetSource([&](bool inUtc) { return inUtc ? utc : local; });
  EXPECT_EQ(WallClock::LocalNow(), local);
  EXPECT_EQ(WallClock::UtcNow(), utc);
  WallClock::Reset();
  EXPECT_TRUE(Plausible(WallClock::UtcNow()));
  // The fixed 2030 time is plausible too, so only the year shows the source is gone.
  EXPECT_NE(WallClock::UtcNow().year, 2030);
}
