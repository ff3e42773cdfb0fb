#pragma once
// Plays a setting on each of several rectangles when enabled (while PlayOnEnable is set); members
// without a target or a setting are skipped. No end callbacks.

#include <memory>
#include <vector>

#include "framework/menus/AnimationSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class UiRect;
}

namespace framework::menus {

struct DispatchMember {
  platform::Ref<platform::UiRect> Target;
  std::shared_ptr<AnimationSettings> Setting;
  bool OverrideDelay = false;
  float Delay = 0;
};

class AnimationDispatcher : public platform::Component {
public:
  std::vector<DispatchMember> Dispatch;
  bool PlayOnEnable = true;

  void Play();
  void Stop();

private:
  void OnEnable() override;
};

}  // namespace framework::menus
