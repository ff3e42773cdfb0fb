#include "framework/menus/SafeArea.h"

#include <algorithm>

#include "platform/core/StaticResets.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {
namespace {

struct SafeAreaState {
  std::vector<platform::Ref<SafeArea>> safeAreas;
  float adsHeight = 0;
  platform::Signal<> onSafeAreaChanged;
};

SafeAreaState& State() {
  static SafeAreaState state;
  // Registered once, on first use. The reset empties the state in place, so references handed out
  // by the accessors stay valid.
  [[maybe_unused]] static const bool registered = platform::StaticResets::Register([] {
    State().safeAreas.clear();
    State().adsHeight = 0;
    State().onSafeAreaChanged.Clear();
  });
  return state;
}

}  // namespace

void SafeArea::AdsHeightChanged(float adsHeight) {
  SafeAreaState& state = State();
  // A height from the ad network that is not a sane number counts as no banner.
  state.adsHeight = std::isfinite(adsHeight) && adsHeight > 0 ? adsHeight : 0;
  for (const platform::Ref<SafeArea>& area : state.safeAreas)
    if (SafeArea* a = area.Get()) a->RequestUpdate();
}

float SafeArea::AdsHeight() { return State().adsHeight; }

platform::Signal<>& SafeArea::OnSafeAreaChanged() { return State().onSafeAreaChanged; }

const std::vector<platform::Ref<SafeArea>>& SafeArea::SafeAreas() { return State().safeAreas; }

void SafeArea::OnEnable() {
  State().safeAreas.emplace_back(this);
  RequestUpdate();
}

void SafeArea::OnDisable() {
  // Also drops entries whose area no longer exists.
  std::erase_if(State().safeAreas, [this](const platform::Ref<SafeArea>& a) { return !a || a.Get() == this; });
}

void SafeArea::OnDestroy() { _destroyed = true; }

platform::UiRect* SafeArea::Resolve() {
  if (!_uiRect) _uiRect.Reset(GetComponent<platform::UiRect>());
  platform::UiRect* parentRect = _uiRectParent.Get();
  platform::SceneObject* parent = sceneObject().Parent();
  // Found again when the safe area moved to another parent: it fits into the one it has.
  if (!parentRect || &parentRect->sceneObject() != parent) {
    _uiRectParent.Reset(parent ? parent->GetComponent<platform::UiRect>() : nullptr);
    parentRect = _uiRectParent.Get();
  }
  return _uiRect && parentRect ? parentRect : nullptr;
}

void SafeArea::OnLateUpdate() {
  // The parent's size is read again only when something it is worked out from changed since the
  // last look (then it was the applied size, or an update was asked for); while that holds and
  // the screen and its safe area are the applied ones, there is nothing to compare (the parts
  // found stay: finding others takes a change of its object or its parent, which are watched).
  // The device's count since the last update stands for the screen and its safe area.
  const platform::UiStamp now = platform::UiStamp::Now();
  const bool quiet = now == _seen && now.device == _appliedDevice;
  if (!quiet) {
    const platform::Vec2 screen = platform::Input::ScreenSize();
    if (const platform::UiRect* parentRect = Resolve()) {
      platform::UiStamp::WatchUp(sceneObject());  // its rectangle and those above it: the stamp counts their changes
      if (platform::Input::SafeArea() != _appliedArea || screen != _appliedScreen ||
          (now != _seen && parentRect->Size() != _appliedParent))
        RequestUpdate();
      _seen = now;
    }
  }
  if (!_updateRectThisFrame) return;
  _updateRectThisFrame = false;
  UpdateRect();
  OnSafeAreaChanged().Raise();
}

void SafeArea::UpdateRect() {
  platform::UiRect* parentRect = _destroyed ? nullptr : Resolve();
  if (!parentRect) return;
  const platform::Vec2 screen = platform::Input::ScreenSize();
  platform::Rect area = platform::Input::SafeArea();
  _appliedArea = area;
  _appliedScreen = screen;
  _appliedDevice = platform::Input::DeviceChanges();
  const platform::Vec2 parent = parentRect->Size();
  _appliedParent = parent;
  if (screen.x <= 0 || screen.y <= 0) return;
  if (usingAdsHeight) {
    const float ads = State().adsHeight;
    area.height -= ads;
    area.y += ads;
  }
  const float sx = parent.x / screen.x, sy = parent.y / screen.y;
  const platform::Vec2 corner{area.x * sx, area.y * sy};
  const platform::Vec2 size{area.width * sx, area.height * sy};
  _uiRect->SetOffsetMin(corner);
  _uiRect->SetOffsetMax(corner + size - parent);
}

}  // namespace framework::menus
