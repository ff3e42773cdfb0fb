#include "platform/animation/AimConstraint.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace platform {

void AimConstraint::SetTarget(Transform* targetTransform) {
  target.Reset(targetTransform ? &targetTransform->Owner() : nullptr);
}

Transform* AimConstraint::TargetTransform() const {
  SceneObject* t = target.Get();
  return t ? &t->transform() : nullptr;
}

void AimConstraint::OnEnable() {
  _restLocalRotation = transform().LocalRotation();
  _cacheValid = false;
}

void AimConstraint::OnDisable() {
  transform().SetLocalRotation(_restLocalRotation);
  _cacheValid = false;
}

// As SetRotation(Evaluate()), with the parent's world rotation (composed up the hierarchy)
// worked out once for both. While neither this object's world transform nor the target's has
// changed since the last frame (their versions say so) and the settings are the same, the
// rotation worked out then is written again, bit for bit, without the maths.
void AimConstraint::OnLateUpdate() {
  Transform& t = transform();
  SceneObject* aimAt = target.Get();
  if (_cacheValid && aimAt && _cachedTarget.Get() == aimAt && aimAt->transform().Version() == _cachedTargetVersion &&
      t.Version() == _cachedVersion && weight == _cachedWeight && offset == _offsetFor && worldUp == _cachedWorldUp) {
    t.SetLocalRotation(_cachedLocal);
    _cachedVersion = t.Version();
    return;
  }
  Quat local;
  if (Transform* parent = t.Parent()) {
    const Quat parentRotation = parent->Rotation();
    local = glm::inverse(parentRotation) * Aim(parentRotation * _restLocalRotation);
  } else {
    local = Aim(_restLocalRotation);
  }
  // Aim read both world positions, so both transforms are up to date here: from now on any
  // change to either (or to an ancestor) bumps its version. The target's is taken before the
  // write below, which moves the target too when it hangs under this object.
  _cacheValid = aimAt != nullptr;
  if (aimAt) {
    _cachedTarget.Reset(aimAt);
    _cachedTargetVersion = aimAt->transform().Version();
  }
  t.SetLocalRotation(local);
  _cachedLocal = local;
  _cachedVersion = t.Version();
  _cachedWeight = weight;
  _cachedWorldUp = worldUp;
}

Quat AimConstraint::Evaluate() const {
  Transform* parent = transform().Parent();
  return Aim(parent ? parent->Rotation() * _restLocalRotation : _restLocalRotation);
}

Quat AimConstraint::Aim(const Quat& rest) const {
  Transform* aimAt = TargetTransform();
  if (!aimAt) return rest;
  const Vec3 direction = aimAt->Position() - transform().Position();
  if (glm::dot(direction, direction) < 1e-12f) return rest;
  if (!_offsetValid || _offsetFor != offset) {
    _offsetRotation = math::Euler(offset);
    _offsetFor = offset;
    _offsetValid = true;
  }
  const Quat aimed = math::LookRotation(direction, worldUp) * _offsetRotation;
  const float w = std::clamp(weight, 0.0f, 1.0f);
  return w >= 1 ? aimed : math::Slerp(rest, aimed, w);
}

}  // namespace platform
