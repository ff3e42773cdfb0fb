#include "game/menus/MenuLevelProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::presentation::Menus {

namespace {
// As the engine's own timers: a frame that ends within a microsecond of the duration ends it
// (30 frames of 1/60 s add up to a hair under 0.5 s).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void MenuLevelProgress::OnCreate() { m_instance.Reset(this); }

void MenuLevelProgress::Setup(int level) {
  _currentValue = 0;
  if (platform::Image* fill = _fillMask.Get()) fill->SetFillAmount(0);
  if (platform::Text* text = _levelInfoText.Get()) text->SetText(level > 0 ? fmt::format("{}", level) : std::string());
}

void MenuLevelProgress::Refresh(float value) {
  if (!sceneObject().ActiveInHierarchy()) return;
  StopRoutine(_refresher);
  _refresher = StartRoutine(RefreshRoutine(value));
}

platform::Routine MenuLevelProgress::RefreshRoutine(float target) {
  const float start = _currentValue;
  const double began = platform::Time::TimeAsDouble();
  for (;;) {
    const double elapsed = platform::Time::TimeAsDouble() - began;
    if (elapsed + kTimeEpsilon >= REFRESH_TIME) break;
    _currentValue = start + (target - start) * static_cast<float>(elapsed / REFRESH_TIME);
    if (platform::Image* fill = _fillMask.Get()) fill->SetFillAmount(_currentValue);
    co_await platform::NextFrame{};
  }
  _currentValue = target;
  if (platform::Image* fill = _fillMask.Get()) fill->SetFillAmount(_currentValue);
}

}  // namespace game::presentation::Menus
