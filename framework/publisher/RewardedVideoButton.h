#pragma once
// A menu button that plays a rewarded video through the mediation backend. While no video is ready
// it shows its "fetching" object and stays disabled, asking again every 0.75 s of real time;
// once one is ready it shows its "ready" object and can be pressed. A press plays the video and
// raises OnRvSuccess or OnRvFail with the result, then waits for the next video. In free mode
// (or its simulation) it is always ready and a press counts as watched at once; the no-internet
// simulation keeps it fetching while the flag is set.

#include <string>

#include "framework/menus/MenuButton.h"
#include "platform/base/Signal.h"
#include "platform/core/Ref.h"

namespace framework::publisher {

class RewardedVideoButton : public menus::MenuButton {
public:
  static constexpr float CHECK_DELAY = 0.75f;

  std::string _placementName;
  platform::Ref<platform::SceneObject> _readyObject;
  platform::Ref<platform::SceneObject> _fetchingObject;
  bool _simulateNoInternet = false;
  bool _simulateFreeRvMode = false;
  platform::Sink<>& OnRvSuccess = _onRvSuccess;
  platform::Sink<>& OnRvFail = _onRvFail;

  bool IsReady() const { return _isReady; }
  bool FreeRvMode() const { return _freeRvMode; }
  void SetFreeRvMode(bool free);
  void WatchRv();

private:
  void OnButtonEnable() override;
  void OnButtonDisable() override;
  void PrepareCheck();
  void Ready();
  void Watched(bool success);
  void SetShown(bool ready);
  platform::Routine WaitForInternet();
  platform::Routine WaitForVideo();

  bool _freeRvMode = false;
  bool _isReady = false;
  platform::ScopedConnection _clickListener;
  platform::RoutineHandle _check;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onRvSuccess;
  platform::Signal<> _onRvFail;
};

}  // namespace framework::publisher
