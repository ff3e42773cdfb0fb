#pragma once
// A virtual camera: a pose the real camera can take (position, rotation, vertical field of
// view), with a priority. The VirtualCameraBrain on the real camera follows the enabled virtual
// camera of highest priority; among equals, the one enabled last.
//
// With `follow` set, the camera's position is the followed object's position plus
// `followOffset` (world space); with `lookAt` set, it turns to face that object (keeping world
// up). Otherwise the pose is the camera's own transform. The brain applies follow and look-at
// to the transform before reading the pose, so the transform shows where the camera is.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

struct CameraPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;
};

class VirtualCamera : public Component {
public:
  int priority = 10;
  float fieldOfView = 60;  // lens: vertical, degrees
  Ref<SceneObject> follow;
  Vec3 followOffset{0, 0, 0};
  Ref<SceneObject> lookAt;

  // Moves the transform to follow and look at its targets (when set).
  void UpdateTransform();
  CameraPose Pose() const;

  // The enabled virtual cameras of the current engine, in the order they were enabled.
  static const std::vector<VirtualCamera*>& Enabled();
  // The one the brain should follow: highest priority, the last enabled among equals; or null.
  static VirtualCamera* Highest();
  // Grows every time the camera is enabled: the later, the higher.
  uint64_t EnableOrder() const { return _enableOrder; }

private:
  void OnEnable() override;
  void OnDisable() override;

  uint64_t _enableOrder = 0;
};

}  // namespace platform
