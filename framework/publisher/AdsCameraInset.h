#pragma once
// Keeps the camera on its object clear of the ad banner: the camera's bottom inset follows the
// band the advertising bridge reports (AdsSafeArea), so the world is drawn above the banner and
// touches on the world stay where the player sees it.

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

namespace framework::publisher {

class AdsCameraInset : public platform::Component {
private:
  void OnEnable() override;
  void OnDisable() override;
  void Apply(float height);

  platform::Ref<platform::Camera> _camera;
  platform::ScopedConnection _listener;
};

}  // namespace framework::publisher
