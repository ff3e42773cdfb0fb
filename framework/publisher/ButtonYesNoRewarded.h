#pragma once
// A yes / no panel offering a rewarded video: the "no" button appears only after noButtonDelay
// seconds of real time (fading in over 0.25 s), so the offer is read first. The click entry
// points raise OnNo, OnYesBeforeRewarded and OnYesAfterRewarded(watched).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/base/Signal.h"
#include "platform/tween/Tween.h"

namespace platform {
class AlphaGroup;
}

namespace framework::publisher {

class ButtonYesNoRewarded : public platform::Component {
public:
  static constexpr float FadeSeconds = 0.25f;

  platform::Ref<platform::AlphaGroup> noButtonAlphaGroup;
  float noButtonDelay = 1;
  platform::Signal<> OnNo;
  platform::Signal<> OnYesBeforeRewarded;
  platform::Signal<bool> OnYesAfterRewarded;

  void ClickNo() { OnNo.Raise(); }
  void ClickYesBeforeRewarded() { OnYesBeforeRewarded.Raise(); }
  void ClickYesAfterRewarded(bool watched) { OnYesAfterRewarded.Raise(watched); }

private:
  void OnEnable() override;
  void OnDisable() override;
  platform::Routine RevealNoButton();

  platform::Tween _fade;
};

}  // namespace framework::publisher
