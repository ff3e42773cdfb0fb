/*
 * Checks that the default haptics slot records presets as numbers in play order, and that the
 * logging backend writes debug lines only once debug logging is on.
 */
#include <gtest/gtest.h>

#include "platform/backends/Backends.h"
#include "platform/backends/LogHaptics.h"
#include "platform/backends/RecordingHaptics.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class HapticsTest : public testkit::EngineTest {};

TEST_F(HapticsTest, RecordingBackendKeepsPresetsInOrder) {
  Backends::GetHaptics().Play(HapticPreset::LightImpact);
  Backends::GetHaptics().Play(HapticPreset::MediumImpact);
  Backends::GetHaptics().Play(4);
  RecordingHaptics* haptics = Backends::RecordedHaptics();
  ASSERT_NE(haptics, nullptr);
  // LightImpact is 4 and MediumImpact is 5, so the raw 4 counts as a second LightImpact.
  EXPECT_EQ(haptics->Played(), (std::vector<int>{4, 5, 4}));
  EXPECT_EQ(haptics->Count(HapticPreset::LightImpact), 2);
}

TEST_F(HapticsTest, LogBackendWritesADebugLineExceptForNone) {
  LogHaptics haptics;
  haptics.Play(HapticPreset::Success);
  EXPECT_EQ(log().Messages().size(), 0u) << "debug lines are off by default";

  Log::SetDebugEnabled(true);
  haptics.Play(HapticPreset::Success);
  haptics.Play(HapticPreset::None);
  haptics.Play(42);
  // Three plays give two lines: None is dropped, while 42 matches no named preset and is still
  // logged.
  ASSERT_EQ(log().Messages().size(), 2u);
  EXPECT_EQ(log().Messages()[0].second, "[Haptics] Success (1)");
  EXPECT_EQ(log().Messages()[1].second, "[Haptics] Unknown (42)");
}

}  // namespace
