#pragma once
// Small builders for UI trees in tests: canvases whose units are pixels unless a scaler says
// otherwise, and elements placed by their pixel rectangle from the bottom-left corner.

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace uitest {

class UiTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Input::SetScreenSize({540, 1170});
  }

  platform::Canvas& MakeCanvas(const char* name, int sortingOrder = 0, float scale = 1) {
    platform::SceneObject& o = Create(name);
    auto& canvas = o.AddComponent<platform::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = o.AddComponent<platform::CanvasScaler>();
    scaler.SetUiScaleMode(platform::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(scale);
    o.AddComponent<platform::UiRect>();
    return canvas;
  }

  // An object with a rectangle anchored at its parent's bottom-left corner, pivot at its own.
  platform::SceneObject& MakeRect(platform::SceneObject& parent, const char* name, platform::Rect r) {
    platform::SceneObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<platform::UiRect>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({r.width, r.height});
    rect.SetAnchoredPosition({r.x, r.y});
    return o;
  }

  platform::Image& MakeImage(platform::SceneObject& parent, const char* name, platform::Rect r) {
    return MakeRect(parent, name, r).AddComponent<platform::Image>();
  }

  platform::Image& MakeImage(platform::Canvas& canvas, const char* name, platform::Rect r) {
    return MakeImage(canvas.sceneObject(), name, r);
  }

  // Down, then up on the next frame.
  void Tap(platform::Vec2 p, int finger = 0) {
    platform::Input::InjectDown(finger, p);
    Step();
    platform::Input::InjectUp(finger);
    Step();
  }
};

inline void ExpectRect(const platform::Rect& actual, const platform::Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace uitest
