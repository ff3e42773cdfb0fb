#pragma once
// The countdown that announces an automatic ad: Init(duration) shows the remaining seconds and
// shows the countdown; once it is on screen it counts down one second of game time at a time
// and hides itself at 0.
//
// Showing and hiding go through two replaceable steps: by default the object is activated and
// deactivated and counts as on screen at once. A countdown screen of the menu system sets them
// to its own show and hide (with their animations) and calls OnShowAnimationEnded when its show
// animation ends. Keep the countdown's own object active when a panel is set, so the instance
// is found before its first show.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace framework::publisher {

class AutoAdsCountdown : public platform::Component {
public:
  platform::Ref<platform::Text> m_timer;
  // What the default steps show and hide; the countdown's own object when unset.
  platform::Ref<platform::SceneObject> panel;

  // The countdown in the loaded scenes, or one made by the factory (see SetFactory); null when
  // there is neither.
  static AutoAdsCountdown* Instance();
  // Makes the countdown when none exists (a screen of the menu system, registered by it).
  static void SetFactory(std::function<AutoAdsCountdown*()> factory);

  void Init(int duration);
  void OnShowAnimationEnded();
  int Duration() const { return m_duration; }

  std::function<void()> showStep;
  std::function<void()> hideStep;

private:
  void OnCreate() override;
  void OnDestroy() override;
  void ShowDuration();
  platform::Routine CountdownRoutine();

  int m_duration = 0;
  platform::RoutineHandle _routine;
};

}  // namespace framework::publisher
