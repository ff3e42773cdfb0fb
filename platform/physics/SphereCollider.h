#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A sphere around `Center()`. Its radius is scaled by the largest axis of the object's lossy
// scale, so it stays a sphere under non-uniform scale.
class SphereCollider : public Collider {
public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

private:
  ColliderGeometry ComputeWorldGeometry() const override;
  float _radius = 0.5f;
};

}  // namespace platform
