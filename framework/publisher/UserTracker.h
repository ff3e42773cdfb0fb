#pragma once
// Follows whether the user is in the app: focus and pause changes make the user active or
// inactive (announced by OnUserActivityChange), quitting is announced by OnPlayerQuitApp. With
// _autoSaveWhenAppLoseFocus the player record is stamped with the current date and saved on
// pause and on quit. Times are seconds of the engine's real time.

#include "framework/app/Singleton.h"
#include "framework/app/SingletonAttribute.h"
#include "platform/base/Signal.h"

namespace framework::publisher {

class UserTracker : public app::Singleton<UserTracker> {
public:
  static constexpr app::SingletonAttribute Attribute{app::KeepAcrossScenesMode::Enable,
                                                     app::MultipleInstanceMode::Ignore, app::AutoCreateMode::Disable,
                                                     app::DestroyMode::SceneObject};

  bool _autoSaveWhenAppLoseFocus = false;
  bool IsUserActive = false;
  platform::Sink<>& OnPlayerQuitApp = _onPlayerQuitApp;
  platform::Sink<bool>& OnUserActivityChange = _onUserActivityChange;

  double SessionStartDate() const { return _sessionStartDate; }
  double SessionDuration() const;
  double ActivityDuration() const;
  double InactivityDuration() const;
  static bool AutoSaveWhenAppLoseFocus();

  void OnPlayerBecomeActive(bool active);
  void Save();

private:
  void OnSingletonCreate() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  void OnSingletonApplicationQuit() override;
  static double Now();

  double _sessionStartDate = 0;
  double _lastActiveDate = 0;
  double _lastInactiveDate = 0;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onPlayerQuitApp;
  platform::Signal<bool> _onUserActivityChange;
};

}  // namespace framework::publisher
