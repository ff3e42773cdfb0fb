#pragma once
// A yes / no panel offering a rewarded video: the "no" button appears only after noButtonDelay
// seconds of real time (fading in over 0.25 s), so the offer is read first. The click entry
// points raise OnNo, OnYesBeforeRewarded and OnYesAfterRewarded(watched).

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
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
  platform::Sink<>& OnNo = _onNo;
  platform::Sink<>& OnYesBeforeRewarded = _onYesBeforeRewarded;
  platform::Sink<bool>& OnYesAfterRewarded = _onYesAfterRewarded;

  void ClickNo() { _onNo.Raise(); }
  void ClickYesBeforeRewarded() { _onYesBeforeRewarded.Raise(); }
  void ClickYesAfterRewarded(bool watched) { _onYesAfterRewarded.Raise(watched); }

private:
  void OnEnable() override;
  void OnDisable() override;
  platform::Routine RevealNoButton();

  platform::Tween _fade;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onNo;
  platform::Signal<> _onYesBeforeRewarded;
  platform::Signal<bool> _onYesAfterRewarded;
};

}  // namespace framework::publisher
