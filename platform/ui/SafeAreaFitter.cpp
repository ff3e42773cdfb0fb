/*
 * Turns the safe area into anchors by dividing its edges by the screen size, and repeats that late
 * in a frame only when the device count has moved and the area or size really differs.
 */
#include "platform/ui/SafeAreaFitter.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace platform {

void SafeAreaFitter::Apply() {
  _appliedArea = Input::SafeArea();
  _appliedScreen = Input::ScreenSize();
  _appliedDevice = Input::DeviceChanges();
  UiRect* rect = GetComponent<UiRect>();
  if (!rect || _appliedScreen.x <= 0 || _appliedScreen.y <= 0) return;
  // An area from x 100 to 1900 on a screen 2000 wide gives anchors 0.05 and 0.95.
  const Vec2 min = Vec2(_appliedArea.XMin(), _appliedArea.YMin()) / _appliedScreen;
  const Vec2 max = Vec2(_appliedArea.XMax(), _appliedArea.YMax()) / _appliedScreen;
  rect->SetAnchors(min, max);
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
}

void SafeAreaFitter::OnEnable() { Apply(); }

void SafeAreaFitter::OnLateUpdate() {
  if (Input::DeviceChanges() == _appliedDevice) return;  // neither changed since
  if (!(Input::SafeArea() == _appliedArea) || Input::ScreenSize() != _appliedScreen) Apply();
  _appliedDevice = Input::DeviceChanges();
}

}  // namespace platform
