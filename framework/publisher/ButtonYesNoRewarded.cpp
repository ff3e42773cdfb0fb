/*
 * Hides the "no" button whenever the panel is enabled and reveals it from a routine after a
 * real-time delay; without an alpha group it does nothing.
 */
#include "framework/publisher/ButtonYesNoRewarded.h"

#include "platform/ui/AlphaGroup.h"
#include "platform/ui/UiTweens.h"

namespace framework::publisher {

void ButtonYesNoRewarded::OnEnable() {
  platform::AlphaGroup* group = noButtonAlphaGroup.Get();
  if (!group) return;
  group->SetAlpha(0);
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  StartRoutine(RevealNoButton());
}

void ButtonYesNoRewarded::OnDisable() { _fade.Kill(); }

platform::Routine ButtonYesNoRewarded::RevealNoButton() {
  co_await platform::WaitRealSeconds{noButtonDelay};
  // Looked up again because the group may have gone during the wait.
  platform::AlphaGroup* group = noButtonAlphaGroup.Get();
  if (!group) co_return;
  _fade = platform::tween::Fade(*group, 1, FadeSeconds).SetUpdate(true);
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
}

}  // namespace framework::publisher
