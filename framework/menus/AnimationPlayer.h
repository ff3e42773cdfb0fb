#pragma once
// Plays one animation on its own rectangle (a UiRect on the same object) when enabled, and stops
// it when disabled, while PlayOnEnable is set. The end of a run invokes the designer-wired end
// event (for a Loop or PingPong setting: once, after the first run).

#include <memory>

#include "framework/menus/AnimationSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class UiRect;
}

namespace framework::menus {

class AnimationPlayer : public platform::Component {
public:
  std::shared_ptr<AnimationSettings> AnimationToPlay;
  bool OverrideDelay = false;
  float Delay = 0;
  bool PlayOnEnable = true;
  platform::UiEvent<> _endCallBack;

  platform::Connection AddOnEndCallBack(std::function<void()> callback) {
    return _endCallBack.AddListener(std::move(callback));
  }

  void Play();
  void Play(std::shared_ptr<AnimationSettings> newAnimation);
  void Stop();

private:
  void OnEnable() override;
  void OnDisable() override;
  platform::UiRect* Rt();

  platform::Ref<platform::UiRect> _rt;
};

}  // namespace framework::menus
