/*
 * Keeps the current engine's list of enabled virtual cameras and picks the one to show. Enabling
 * stamps a camera from a counter and appends it, disabling erases it, and Highest compares
 * priority first, then stamp. Follow and look-at targets affect Pose only once UpdateTransform has
 * moved the transform.
 */
#include "platform/camera/VirtualCamera.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

// The enabled virtual cameras of one engine.
class VirtualCameraList final : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::VirtualCameras;
  static VirtualCameraList* Of(Engine* engine, bool create) {
    if (!engine) return nullptr;
    return create ? &engine->Module<VirtualCameraList>() : engine->FindModule<VirtualCameraList>();
  }
  std::vector<VirtualCamera*> cameras;
  // Never lowered, so a camera that is enabled again gets a new highest stamp.
  uint64_t enables = 0;
};

}  // namespace

void VirtualCamera::UpdateTransform() {
  Transform& t = transform();
  if (SceneObject* target = follow.Get()) t.SetPosition(target->transform().Position() + followOffset);
  // Comes after the move, so the turn is worked out from the new position.
  if (SceneObject* target = lookAt.Get()) t.LookAt(target->transform().Position(), math::Up);
}

CameraPose VirtualCamera::Pose() const {
  const Transform& t = transform();
  return CameraPose{t.Position(), t.Rotation(), fieldOfView};
}

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() {
  // Gives the returned reference something to refer to when there is no engine or no module.
  static const std::vector<VirtualCamera*> none;
  VirtualCameraList* list = VirtualCameraList::Of(Engine::Current(), false);
  return list ? list->cameras : none;
}

VirtualCamera* VirtualCamera::Highest() {
  VirtualCamera* best = nullptr;
  // Priorities 10, 20 and 20 with stamps 1, 2 and 3 give the third camera.
  for (VirtualCamera* c : Enabled())
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->_enableOrder > best->_enableOrder))
      best = c;
  return best;
}

void VirtualCamera::OnEnable() {
  if (VirtualCameraList* list = VirtualCameraList::Of(Engine::Current(), true)) {
    _enableOrder = ++list->enables;
    list->cameras.push_back(this);
  }
}

void VirtualCamera::OnDisable() {
  if (VirtualCameraList* list = VirtualCameraList::Of(Engine::Current(), false)) std::erase(list->cameras, this);
}

}  // namespace platform
