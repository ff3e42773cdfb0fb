/*
 * Runs a rotator for one second per table row and checks the z angle it reached. The time scale is
 * set before each spinner is built, and mode and direction are set while its object is inactive,
 * so rotation starts from the final settings. Each spinner is stopped and destroyed before the
 * next row.
 */
#include "framework/menus/AutoRotator.h"

#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "platform/core/Time.h"

using framework::menus::AutoRotator;

namespace {

class AutoRotatorTest : public menustest::MenusTest {};

TEST_F(AutoRotatorTest, EachModeTurnsOnItsOwnClock) {
  struct Case {
    AutoRotator::Modes mode;
    bool invert;
    float timeScale;
    float expectedZ;  // after one second, at 60 degrees per second
  };
  const Case cases[] = {{AutoRotator::Modes::UnscaledTime, false, 0, 60},
                        {AutoRotator::Modes::Time, false, 0, 0},
                        {AutoRotator::Modes::Time, true, 1, -60},
                        {AutoRotator::Modes::FixedTime, false, 1, 60}};
  for (const Case& c : cases) {
    platform::Time::SetTimeScale(c.timeScale);
    platform::SceneObject& o = Create("spinner");
    o.SetActive(false);
    auto& rotator = o.AddComponent<AutoRotator>();
    rotator._mode = c.mode;
    rotator._invert = c.invert;
    o.SetActive(true);
    EXPECT_TRUE(rotator.IsRotating());
    StepSeconds(1);
    float z = o.transform().LocalEulerAngles().z;
    // Brings the angle into a signed range: 300 becomes -60, matching the inverted row.
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, c.expectedZ, 2) << static_cast<int>(c.mode);
    rotator.Stop();
    EXPECT_FALSE(rotator.IsRotating());
    platform::Destroy(&o);
  }
}

}  // namespace
