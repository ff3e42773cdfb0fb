#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A box of `Size()` (local units, scaled by the object's lossy scale) around `Center()`,
// turned with its object.
class BoxCollider : public Collider {
public:
  Vec3 Size() const { return _size; }
  void SetSize(const Vec3& size);

private:
  ColliderGeometry ComputeWorldGeometry() const override;
  Vec3 _size{1, 1, 1};
};

}  // namespace platform
