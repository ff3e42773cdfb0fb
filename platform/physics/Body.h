#pragma once
// A physics body: it makes its object and the colliders on it and on its children one moving
// unit. There is no collision response; each physics step the world integrates every enabled,
// non-kinematic body:
//   velocity += gravity * dt            (only with useGravity; off by default)
//   frozen axes of velocity and angularVelocity are zeroed
//   world position += velocity * dt
//   world rotation  = rotation by angularVelocity * dt, then the current rotation
// A kinematic body is never moved by the world: code moves its object.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class PhysicsWorld;

// World axes that the integration leaves alone. Combine with |.
enum class BodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
  return static_cast<BodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr BodyConstraints operator~(BodyConstraints a) {
  return static_cast<BodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(BodyConstraints::FreezeAll));
}
constexpr bool HasAny(BodyConstraints set, BodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Body : public Component {
public:
  ~Body() override;

  Vec3 velocity{0, 0, 0};         // world units per second
  Vec3 angularVelocity{0, 0, 0};  // radians per second about world axes
  bool isKinematic = false;
  bool useGravity = false;
  BodyConstraints constraints = BodyConstraints::None;

private:
  void OnEnable() final;
  void OnDisable() final;

  friend class PhysicsWorld;
  PhysicsWorld* _world = nullptr;
  int _slot = -1;
};

}  // namespace platform
