/*
 * Fades the cover by running one routine at a time over its alpha group. Close and Open stop the
 * routine held in _routine before starting another, so two fades never fight over the alpha.
 */
#include "framework/menus/UiFader.h"

#include "platform/core/Time.h"

namespace framework::menus {

platform::AlphaGroup* UiFader::AlphaGroup() {
  if (!m_alphaGroup) m_alphaGroup.Reset(GetComponent<platform::AlphaGroup>());
  return m_alphaGroup.Get();
}

void UiFader::Setup(const platform::Color& color, float closeDuration, float openDuration) {
  if (platform::Image* background = _background.Get()) background->SetColor(color);
  _closeDuration = closeDuration;
  _openDuration = openDuration;
}

void UiFader::CloseInstantly() {
  sceneObject().SetActive(true);
  StopRoutine(_routine);
  if (platform::AlphaGroup* group = AlphaGroup()) group->SetAlpha(1);
}

void UiFader::Close(const platform::AnimationCurve& curve, std::function<void()> onEnd) {
  // The object may have been deactivated by an earlier Open, and the routine is started on this
  // component, so activation comes first.
  if (!sceneObject().ActiveSelf()) sceneObject().SetActive(true);
  StopRoutine(_routine);
  _routine = StartRoutine(FadeRoutine(curve, 0, 1, _closeDuration, std::move(onEnd), false));
}

void UiFader::Open(const platform::AnimationCurve& curve, std::function<void()> onEnd) {
  StopRoutine(_routine);
  if (!IsActiveAndEnabled()) {
    // Nothing is covering: the open is over at once.
    if (platform::AlphaGroup* group = AlphaGroup()) group->SetAlpha(0);
    if (onEnd) onEnd();
    sceneObject().SetActive(false);
    return;
  }
  _routine = StartRoutine(FadeRoutine(curve, 1, 0, _openDuration, std::move(onEnd), true));
}

// The curve is taken by value because the routine reads it over many frames, after the caller has
// returned.
platform::Routine UiFader::FadeRoutine(platform::AnimationCurve curve, float from, float to, float duration,
                                       std::function<void()> onEnd, bool deactivate) {
  platform::AlphaGroup* group = AlphaGroup();
  const float start = platform::Time::UnscaledTime();
  // A duration of zero skips the loop, so nothing is divided by it and the end alpha is set
  // straight away. Without curve keys, 0.2 s into a 0.5 s close t is 0.4 and alpha 0.4; an open
  // has 0.6 there.
  for (float elapsed = 0; elapsed < duration; elapsed = platform::Time::UnscaledTime() - start) {
    const float t = elapsed / duration;
    const float u = curve.Length() > 0 ? curve.Evaluate(t) : t;
    if (group) group->SetAlpha(from + (to - from) * u);
    co_await platform::NextFrame{};
  }
  if (group) group->SetAlpha(to);
  _routine.Clear();
  if (onEnd) onEnd();
  if (deactivate) sceneObject().SetActive(false);
}

}  // namespace framework::menus
