#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A capsule around `Center()` along one local axis (`Direction()`: 0, 1, 2 = x, y, z).
// `Height()` is the whole length, caps included; below twice the radius it is a sphere.
// The height is scaled by the object's scale along the axis, the radius by the larger of the
// two other axes.
class CapsuleCollider : public Collider {
public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  int Direction() const { return _direction; }
  // Logs an error and keeps the current axis for a value outside 0..2.
  void SetDirection(int axis);

private:
  ColliderGeometry ComputeWorldGeometry() const override;
  float _radius = 0.5f;
  float _height = 2;
  int _direction = 1;
};

}  // namespace platform
