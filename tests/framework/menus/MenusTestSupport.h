/*
 * Sets up one canvas with a canvas unit per pixel, so tests of UI animations can compare rectangle
 * positions and sizes as plain numbers.
 */
#pragma once
// A canvas in pixels (540 x 1170) and rectangles on it, plus linear-curve animation settings.

#include <memory>

#include "platform/base/AnimationCurve.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace menustest {

class MenusTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Input::SetScreenSize({540, 1170});
    platform::SceneObject& o = Create("Canvas");
    o.AddComponent<platform::Canvas>();
    auto& scaler = o.AddComponent<platform::CanvasScaler>();
    scaler.SetUiScaleMode(platform::CanvasScaler::ScaleMode::ConstantPixelSize);
    o.AddComponent<platform::UiRect>();
    canvas = &o;
  }

  // Anchors and pivot in the middle of the canvas.
  platform::UiRect& MakeRect(const char* name, platform::Vec2 size = {100, 100}, platform::Vec2 position = {0, 0}) {
    // Needs the canvas from SetUp. The rectangle is a direct child, so its position is an offset
    // from the canvas centre.
    platform::SceneObject& o = canvas->CreateChild(name);
    auto& rect = o.AddComponent<platform::UiRect>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  // T must have `_duration` and `_curve`. The straight curve from (0, 0) to (1, 1) makes progress
  // equal to elapsed time: half the duration gives half the change.
  template <class T>
  static std::shared_ptr<T> Linear(float duration) {
    auto settings = std::make_shared<T>();
    settings->_duration = duration;
    settings->_curve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    return settings;
  }

  // Not owned here; null until SetUp has run.
  platform::SceneObject* canvas = nullptr;
};

}  // namespace menustest
