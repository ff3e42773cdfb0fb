/*
 * Open and Close stop the routine in progress and hand SizeRoutine a start size, an end size and a
 * duration; it resizes the cached rect once a frame and then runs `onEnd`. Both directions leave
 * the size at zero, and Open also leaves the object inactive, so Close activates it before
 * starting. A routine stopped early does not reach its `onEnd`.
 */
#include "framework/menus/UiSizeAnimator.h"

#include "platform/core/Time.h"

namespace framework::menus {

platform::UiRect* UiSizeAnimator::UiRect() {
  if (!m_uiRect) m_uiRect.Reset(GetComponent<platform::UiRect>());
  return m_uiRect.Get();
}

void UiSizeAnimator::Setup(const std::string& sprite, const platform::Color& color, float closeDuration,
                           float openDuration) {
  if (platform::Image* image = _spriteImage.Get()) image->SetSpriteName(sprite);
  for (const platform::Ref<platform::Image>& part : _background)
    if (platform::Image* image = part.Get()) image->SetColor(color);
  _closeDuration = closeDuration;
  _openDuration = openDuration;
}

void UiSizeAnimator::CloseInstantly() {
  sceneObject().SetActive(true);
  StopRoutine(_routine);
  if (platform::UiRect* rect = UiRect()) rect->SetSizeDelta({0, 0});
}

void UiSizeAnimator::Close(const platform::AnimationCurve& curve, std::function<void()> onEnd) {
  if (!sceneObject().ActiveSelf()) sceneObject().SetActive(true);
  StopRoutine(_routine);
  _routine = StartRoutine(SizeRoutine(curve, _fullSize, {0, 0}, _closeDuration, std::move(onEnd), false));
}

void UiSizeAnimator::Open(const platform::AnimationCurve& curve, std::function<void()> onEnd) {
  StopRoutine(_routine);
  // With no active object to animate, the end state is applied at once and `onEnd` still runs, so
  // the caller is not left waiting.
  if (!IsActiveAndEnabled()) {
    if (platform::UiRect* rect = UiRect()) rect->SetSizeDelta({0, 0});
    if (onEnd) onEnd();
    sceneObject().SetActive(false);
    return;
  }
  _routine = StartRoutine(SizeRoutine(curve, {0, 0}, _fullSize, _openDuration, std::move(onEnd), true));
}

// `curve` is taken by value because the coroutine outlives the call that passed it.
platform::Routine UiSizeAnimator::SizeRoutine(platform::AnimationCurve curve, platform::Vec2 from, platform::Vec2 to,
                                              float duration, std::function<void()> onEnd, bool opening) {
  platform::UiRect* rect = UiRect();
  const float start = platform::Time::UnscaledTime();
  // A zero duration skips the loop, so `t` never divides by zero.
  for (float elapsed = 0; elapsed < duration; elapsed = platform::Time::UnscaledTime() - start) {
    const float t = elapsed / duration;
    const float u = curve.Length() > 0 ? curve.Evaluate(t) : t;
    if (rect) rect->SetSizeDelta(from + (to - from) * u);
    co_await platform::NextFrame{};
  }
  // Cleared before `onEnd`, so a routine started from the callback keeps its handle.
  _routine.Clear();
  if (opening) {
    if (rect) rect->SetSizeDelta({0, 0});
    if (onEnd) onEnd();
    sceneObject().SetActive(false);
  } else {
    if (rect) rect->SetSizeDelta(to);
    if (onEnd) onEnd();
  }
}

}  // namespace framework::menus
