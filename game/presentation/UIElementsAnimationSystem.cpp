/*
 * Records where each element belongs and parks it off screen at creation, then tweens the elements
 * back on each enable.
 */
#include "game/presentation/UIElementsAnimationSystem.h"

#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"

namespace game::presentation {

void UIElementsAnimationSystem::OnCreate() {
  _initPos.clear();
  for (const platform::Ref<platform::UiRect>& entry : _uiRectsList) {
    platform::UiRect* rect = entry.Get();
    const platform::Vec2 at = rect ? rect->AnchoredPosition() : platform::Vec2{0, 0};
    // A null element still gets an entry, so index i means the same element in both lists.
    _initPos.push_back({at.x, at.y, 0});
    // An x of 200 starts at 1500; an x of 0 counts as left and starts at -1500.
    if (rect) rect->SetAnchoredPosition({at.x > 0 ? kOffScreenX : -kOffScreenX, at.y});
  }
}

void UIElementsAnimationSystem::OnEnable() { StartRoutine(ShowElements()); }

platform::Routine UIElementsAnimationSystem::ShowElements() {
  for (size_t i = 0; i < _uiRectsList.size() && i < _initPos.size(); ++i) {
    co_await platform::WaitSeconds{kStagger};
    if (platform::UiRect* rect = _uiRectsList[i].Get())
      platform::tween::AnchorPosX(*rect, _initPos[i].x, _showTime).SetEase(_showEasing).SetTarget(this);
  }
}

}  // namespace game::presentation
