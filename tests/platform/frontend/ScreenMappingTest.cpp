#include "platform/frontend/ScreenMapping.h"

#include <gtest/gtest.h>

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

TEST(ScreenMapping, DegenerateSizesKeepAPixel) {
  ScreenMapping mapping;
  mapping.SetAspect(0);
  EXPECT_FLOAT_EQ(mapping.Aspect(), ScreenMapping::kDefaultAspect);
  mapping.Update({0, 0}, {0, 0});
  EXPECT_GE(mapping.GameSize().x, 1);
  EXPECT_GE(mapping.GameSize().y, 1);
}

}  // namespace
