/*
 * Keeps one current menu camera in a static reference: creation takes the slot over, destruction
 * gives it up, and the registered reset empties it.
 */
#include "framework/menus/ScreenSpaceCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"

namespace framework::menus {

platform::Ref<ScreenSpaceCamera> ScreenSpaceCamera::s_instance;

namespace {
const bool s_reset = platform::StaticResets::Register([] { ScreenSpaceCamera::ResetStatics(); });
}

platform::Camera* ScreenSpaceCamera::GetCamera() {
  if (!m_camera) m_camera.Reset(GetComponent<platform::Camera>());
  return m_camera.Get();
}

void ScreenSpaceCamera::OnCreate() {
  if (ScreenSpaceCamera* older = s_instance.Get(); older && older != this) platform::Destroy(&older->sceneObject());
  s_instance.Reset(this);
  if (!sceneObject().Parent()) platform::DontDestroyOnLoad(sceneObject());
}

void ScreenSpaceCamera::OnDestroy() {
  // An object replaced in OnCreate may be destroyed after the newer one took the slot, so only the
  // current holder may empty it.
  if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace framework::menus
