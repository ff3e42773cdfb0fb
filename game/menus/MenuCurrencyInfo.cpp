/*
 * Shows an amount as a whole number and animates its changes with two routines, one counting and
 * one bouncing, each stopped before it is started again. A plain Refresh counts and bounces at
 * once, while the one given a world position launches an icon and leaves the bounce to its
 * arrival. _value holds the number on display, fractions included, so a new count continues from
 * wherever the last one was cut off.
 */
#include "game/menus/MenuCurrencyInfo.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "framework/camera/CameraManager.h"
#include "game/menus/CurrencyObject.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"

namespace game::presentation::Menus {

namespace {
// As the engine's own timers: a frame that ends within a microsecond of the duration ends it
// (30 frames of 1/60 s add up to a hair under 0.5 s).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void MenuCurrencyInfo::OnCreate() { m_instance.Reset(this); }

// Looked up on first use and again whenever the reference is empty: the camera manager's camera
// first, the main camera if that gives none.
platform::Camera* MenuCurrencyInfo::Camera() {
  if (!m_camera) {
    platform::Camera* camera = nullptr;
    if (auto* manager = framework::camera::CameraManager::CurrentInstance()) camera = manager->Camera();
    m_camera.Reset(camera ? camera : platform::Camera::Main());
  }
  return m_camera.Get();
}

bool MenuCurrencyInfo::IsLive() const { return IsActiveAndEnabled(); }

// Rounds down, so a count up to 100 shows 99 at 99.9 and reaches 100 only at the end.
void MenuCurrencyInfo::ShowValue(float value) {
  if (platform::Text* text = _valueText.Get())
    text->SetText(fmt::format("{}", static_cast<long long>(std::floor(value))));
}

void MenuCurrencyInfo::SetInstantly(float value) {
  // A count still running would overwrite the value on its next frame.
  StopRoutine(_refresher);
  _value = value;
  ShowValue(value);
}

// Ignored while the counter is not live, and the value is not kept: whoever shows the counter
// again has to set the amount, as CurrencyCounterLink does in OnEnable.
void MenuCurrencyInfo::Refresh(float value) {
  if (!IsLive()) return;
  StopRoutine(_refresher);
  _refresher = StartRoutine(RefreshRoutine(value));
  Bounce();
}

void MenuCurrencyInfo::Refresh(float value, platform::Vec3 fromWorldPosition) {
  if (!IsLive()) return;
  platform::Camera* camera = Camera();
  const platform::Vec3 from = camera ? camera->WorldToScreenPoint(fromWorldPosition) : fromWorldPosition;
  if (platform::SceneObject* object = _currencyObjectTemplate.Instantiate(&sceneObject())) {
    if (auto* icon = object->GetComponent<CurrencyObject>()) {
      _allCurrencyObjects.emplace_back(icon);
      const platform::SceneObject* target = _iconTransform.Get();
      // With no target icon the coin moves to its own starting point, so it can still arrive and
      // cause the bounce.
      icon->Move(from, target ? target->transform().Position() : from,
                 [this](CurrencyObject& arrived) { RemoveCurrencyObject(arrived); });
    } else {
      platform::Assert::Fail("[Menus] The currency object template has no CurrencyObject");
      platform::Destroy(object);
    }
  }
  // The count starts whether or not an icon could be made, so a bad template costs the coin but
  // not the amount.
  StopRoutine(_refresher);
  _refresher = StartRoutine(RefreshRoutine(value));
}

void MenuCurrencyInfo::RemoveCurrencyObject(CurrencyObject& icon) {
  std::erase_if(_allCurrencyObjects, [&icon](const platform::Ref<CurrencyObject>& e) { return e.Get() == &icon; });
  Bounce();
}

void MenuCurrencyInfo::Bounce() {
  StopRoutine(_bouncer);
  _bouncer = StartRoutine(BounceRoutine());
}

// Interpolates linearly over game time: from 100 to 150, the value is 125 after 0.25 s. The target
// is written exactly at the end, so no rounding from the steps remains.
platform::Routine MenuCurrencyInfo::RefreshRoutine(float target) {
  const float start = _value;
  const double began = platform::Time::TimeAsDouble();
  for (;;) {
    const double elapsed = platform::Time::TimeAsDouble() - began;
    if (elapsed + kTimeEpsilon >= REFRESH_TIME) break;
    _value = start + (target - start) * static_cast<float>(elapsed / REFRESH_TIME);
    ShowValue(_value);
    co_await platform::NextFrame{};
  }
  _value = target;
  ShowValue(target);
}

platform::Routine MenuCurrencyInfo::BounceRoutine() {
  const double began = platform::Time::TimeAsDouble();
  for (;;) {
    const double elapsed = platform::Time::TimeAsDouble() - began;
    // A duration of zero or less ends the loop before the division below, and the scale goes
    // straight to 1.
    if (!(_bounceDuration > 0) || elapsed + kTimeEpsilon >= _bounceDuration) break;
    const float s = _bounceCurve.Evaluate(static_cast<float>(elapsed / _bounceDuration));
    if (platform::SceneObject* target = _bounceTransform.Get()) target->transform().SetLocalScale({s, s, s});
    co_await platform::NextFrame{};
  }
  if (platform::SceneObject* target = _bounceTransform.Get()) target->transform().SetLocalScale({1, 1, 1});
}

void MenuCurrencyInfo::OnHideEnd() {
  // An arrival reported during this loop would erase from the list being walked and start a new
  // bounce, hence each icon is disabled before it is removed.
  for (const platform::Ref<CurrencyObject>& icon : _allCurrencyObjects)
    if (CurrencyObject* live = icon.Get()) {
      live->sceneObject().SetActive(false);  // never reports its arrival
      live->RemoveNow();
    }
  _allCurrencyObjects.clear();
  StopRoutine(_bouncer);
  StopRoutine(_refresher);
  Menu::OnHideEnd();
}

}  // namespace game::presentation::Menus
