#pragma once
// Turns its scene object to look at a target, then applies an offset rotation, in late update
// (after the frame's updates, routines and tweens have moved things).
//
// The result is blended by `weight` from the object's rest rotation: the local rotation it had
// when the constraint was enabled (given back when it is disabled). With weight 1 the object's
// forward (+z) points at the target and the offset (Euler degrees, in the aimed frame) turns it
// from there; (0, 30, 0) aims 30 degrees to the right of the target about the aimed up axis.
// Without a target, or with the target on the object's position, the rotation is left alone.

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;
class Transform;

class AimConstraint : public Component {
public:
  Ref<SceneObject> target;
  Vec3 offset{0, 0, 0};  // Euler degrees
  float weight = 1;      // 0..1
  Vec3 worldUp{0, 1, 0};

  void SetTarget(Transform* targetTransform);
  Transform* TargetTransform() const;

  // The rotation the constraint gives now (world space); the rest rotation when it has none.
  Quat Evaluate() const;

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  // The rotation given the rest rotation in world space.
  Quat Aim(const Quat& rest) const;
  // Keeps the local values of this transform and its ancestors; compares them with those kept.
  void KeepChain(const Transform& t);
  bool SameChain(const Transform& t) const;

  Quat _restLocalRotation{1, 0, 0, 0};
  // The offset's rotation, worked out again when the offset changes.
  mutable bool _offsetValid = false;
  mutable Vec3 _offsetFor{0, 0, 0};
  mutable Quat _offsetRotation{1, 0, 0, 0};
  // The last frame's result and what it was worked out from.
  bool _cacheValid = false;
  Ref<SceneObject> _cachedTarget;
  uint64_t _cachedTargetVersion = 0;
  uint64_t _cachedVersion = 0;  // this transform's, after the write
  float _cachedWeight = 0;
  Vec3 _cachedOffset{0, 0, 0};
  Vec3 _cachedWorldUp{0, 0, 0};
  Quat _cachedLocal{1, 0, 0, 0};
  Quat _cachedParentRotation{1, 0, 0, 0};
  Vec3 _cachedFrom{0, 0, 0}, _cachedTo{0, 0, 0};
  bool _versionTrusted = false;  // this transform was up to date when its version was taken
  struct ChainLink {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  static constexpr int kChainLinks = 10;
  std::array<ChainLink, kChainLinks> _chain{};
  int _chainLength = -1;  // -1: none kept, or deeper than the links hold
};

}  // namespace platform
