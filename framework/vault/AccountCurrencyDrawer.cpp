/*
 * Animates a change of one currency row. Refresh places the start rectangle at the screen point of
 * the world position, launches the icons for a gain, and starts a routine that moves the running
 * total. The icons and the total run independently: the end of the flight only triggers Bounce.
 */
#include "framework/vault/AccountCurrencyDrawer.h"

#include "framework/menus/AnimationService.h"
#include "framework/vault/UiCollect.h"
#include "framework/vault/UiCollectData.h"
#include "platform/camera/Camera.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRect.h"

namespace framework::vault {

platform::Camera* AccountCurrencyDrawer::MainCamera() {
  if (!m_camera) m_camera.Reset(platform::Camera::Main());
  return m_camera.Get();
}

void AccountCurrencyDrawer::Refresh(float amount, platform::Vec3 fromWorldPosition) {
  platform::Vec2 screen{0, 0};
  if (platform::Camera* camera = MainCamera()) {
    const platform::Vec3 p = camera->WorldToScreenPoint(fromWorldPosition);
    screen = {p.x, p.y};
  }
  // Losses and zero amounts fly no icons; they only move the total.
  if (amount > 0) {
    if (platform::UiRect* start = _collectStart.Get()) start->SetScreenPosition(screen);
    if (UiCollect* collect = UiCollect::OfMenuManager()) {
      // The flight can outlast the row, so the callback holds a Ref and does nothing once the row
      // is gone.
      platform::Ref<AccountCurrencyDrawer> self(this);
      collect->Play(std::shared_ptr<const UiCollectData>(_collectData), amount, _collectStart.Get(),
                    _collectTarget.Get(), [self] {
                      if (AccountCurrencyDrawer* row = self.Get()) row->Bounce();
                    });
    }
  }
  // The previous run must stop first, or two routines would write _value in turn.
  StopRefresh();
  _refresher = StartRoutine(RefreshRoutine(_value + amount));
}

platform::Routine AccountCurrencyDrawer::RefreshRoutine(float target) {
  const float from = _value;
  const float start = platform::Time::time();
  for (float elapsed = 0; elapsed < REFRESH_TIME; elapsed = platform::Time::time() - start) {
    // From 10 to 30, the value is 20 after 0.25 of the 0.5 seconds.
    _value = from + (target - from) * (elapsed / REFRESH_TIME);
    co_await platform::NextFrame{};
  }
  // The loop ends without computing the full fraction, so the exact target is set here.
  _value = target;
}

void AccountCurrencyDrawer::Bounce() { menus::AnimationService::Play(_bounceTransform.Get(), _bouncerAnimation); }

void AccountCurrencyDrawer::StopRefresh() { StopRoutine(_refresher); }

}  // namespace framework::vault
