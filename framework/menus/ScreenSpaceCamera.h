#pragma once
// The camera that menus whose canvas renders through a camera are shown through. The newest one
// wins: on creation it destroys the object of the one before and is kept across scene loads.
// The engine draws such canvases over the 3D scene itself, so there is no camera stack to join.

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace framework::menus {

class ScreenSpaceCamera : public platform::Component {
public:
  static ScreenSpaceCamera* Instance() { return s_instance.Get(); }
  static bool Exists() { return Instance() != nullptr; }
  static void ResetStatics() { s_instance.Reset(); }

  // The camera on the same object, looked up on first use.
  platform::Camera* GetCamera();

private:
  void OnCreate() override;
  void OnDestroy() override;

  static platform::Ref<ScreenSpaceCamera> s_instance;
  platform::Ref<platform::Camera> m_camera;
};

}  // namespace framework::menus
