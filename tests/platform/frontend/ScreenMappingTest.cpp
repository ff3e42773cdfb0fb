#include "platform/frontend/ScreenMapping.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::Rect;
using platform::ScreenMapping;
using platform::Vec2;

struct WindowCase {
  Vec2 window;
  Vec2 drawable;
  Rect viewport;
};

TEST(ScreenMapping, FitsTheReferenceAspectIntoTheWindow) {
  const WindowCase cases[] = {
      {{540, 1170}, {540, 1170}, {0, 0, 540, 1170}},        // the default window is used whole
      {{1000, 1170}, {1000, 1170}, {230, 0, 540, 1170}},     // wide: bars left and right
      {{540, 1500}, {540, 1500}, {0, 165, 540, 1169}},       // tall: bars above and below
      {{946, 2048}, {946, 2048}, {0, 0, 946, 2048}},
      {{540, 1170}, {1080, 2340}, {0, 0, 1080, 2340}},       // high-dpi drawable
  };
  for (const WindowCase& c : cases) {
    ScreenMapping mapping;
    mapping.Update(c.window, c.drawable);
    EXPECT_EQ(mapping.Viewport(), c.viewport) << c.window.x << " x " << c.window.y;
    EXPECT_EQ(mapping.GameSize(), Vec2(c.viewport.width, c.viewport.height));
  }
}

TEST(ScreenMapping, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
  ScreenMapping mapping;
  mapping.Update({1000, 1170}, {1000, 1170});
  EXPECT_EQ(mapping.WindowToGame({230, 1170}), Vec2(0, 0));      // bottom-left of the game screen
  EXPECT_EQ(mapping.WindowToGame({770, 0}), Vec2(540, 1170));    // its top-right
  EXPECT_EQ(mapping.WindowToGame({500, 170}), Vec2(270, 1000));
  EXPECT_EQ(mapping.WindowToGame({0, 0}).x, -230);                // in the bar: off the game screen

  ScreenMapping hiDpi;
  hiDpi.Update({540, 1170}, {1080, 2340});
  EXPECT_EQ(hiDpi.WindowToGame({100, 170}), Vec2(200, 2000));

  for (const ScreenMapping* m : {&mapping, &hiDpi}) {
    const Vec2 game{123.5f, 456.25f};
    const Vec2 back = m->WindowToGame(m->GameToWindow(game));
    EXPECT_NEAR(back.x, game.x, 1e-3f);
    EXPECT_NEAR(back.y, game.y, 1e-3f);
  }
}

// A window asked for larger than the desktop's usable area keeps its portrait shape.
TEST(ScreenMapping, AWindowTooLargeForTheDesktopIsMadeToFitItsShapeKept) {
  struct Case {
    Vec2 asked, available, fitted;
  };
  const Case cases[] = {
      {{1080, 2340}, {2560, 1600}, {738, 1600}},  // taller than the desktop: its height decides
      {{1080, 2340}, {700, 3000}, {700, 1517}},   // wider than it: its width decides
      {{540, 1170}, {1920, 1050}, {485, 1050}},
      {{540, 1170}, {1920, 1170}, {540, 1170}},   // exactly fits: unchanged
      {{720, 1560}, {2560, 1600}, {720, 1560}},   // fits: never made larger
      {{540, 1170}, {0, 0}, {540, 1170}},         // nothing known of the desktop
  };
  for (const Case& c : cases) {
    const Vec2 fitted = ScreenMapping::FitWithin(c.asked, c.available);
    EXPECT_EQ(fitted, c.fitted) << c.asked.x << " x " << c.asked.y << " in " << c.available.x << " x " << c.available.y;
    EXPECT_LE(fitted.x, std::max(c.available.x, c.asked.x));
    EXPECT_NEAR(fitted.x / fitted.y, c.asked.x / c.asked.y, 0.002f);
  }
}

// A screenshot run in a window made smaller: the game screen keeps the size asked for, and the
// pointer still lands on the game pixel under it.
TEST(ScreenMapping, AFixedGameSizeIsScaledIntoTheWindow) {
  ScreenMapping mapping;
  mapping.SetFixedGameSize({1080, 2340});
  mapping.Update({738, 1599}, {738, 1599});
  EXPECT_EQ(mapping.GameSize(), Vec2(1080, 2340));
  EXPECT_EQ(mapping.Viewport(), Rect(0, 0, 738, 1599));
  EXPECT_EQ(mapping.WindowToGame({0, 1599}), Vec2(0, 0));
  const Vec2 top = mapping.WindowToGame({738, 0});
  EXPECT_NEAR(top.x, 1080, 1e-3f);
  EXPECT_NEAR(top.y, 2340, 1e-3f);
  const Vec2 game{540, 1170};
  const Vec2 back = mapping.WindowToGame(mapping.GameToWindow(game));
  EXPECT_NEAR(back.x, game.x, 1e-3f);
  EXPECT_NEAR(back.y, game.y, 1e-3f);
  mapping.SetFixedGameSize({0, 0});
  EXPECT_EQ(mapping.GameSize(), Vec2(738, 1599));
}

TEST(ScreenMapping, DegenerateSizesKeepAPixel) {
  ScreenMapping mapping;
  mapping.SetAspect(0);
  EXPECT_FLOAT_EQ(mapping.Aspect(), ScreenMapping::kDefaultAspect);
  mapping.Update({0, 0}, {0, 0});
  EXPECT_GE(mapping.GameSize().x, 1);
  EXPECT_GE(mapping.GameSize().y, 1);
}

}  // namespace
