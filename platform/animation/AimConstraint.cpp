#include "platform/animation/AimConstraint.h"

#include <algorithm>
#include <cstring>

#include "platform/core/SceneObject.h"

namespace platform {
namespace {
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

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
// worked out once for both. The result depends on the parent's world rotation, this object's
// world position and the target's (and the settings): when none of them has changed since the
// last frame, the rotation worked out then is written again, bit for bit, without the maths.
// Unchanged versions of both transforms say so at once; otherwise the three values are compared
// (a parent that was written with the same rotation again, as another constraint above this one
// does, bumps the version without changing anything).
void AimConstraint::OnLateUpdate() {
  Transform& t = transform();
  SceneObject* aimAt = target.Get();
  const bool sameSettings = _cacheValid && aimAt && _cachedTarget.Get() == aimAt && weight == _cachedWeight &&
                            offset == _cachedOffset && worldUp == _cachedWorldUp;
  if (sameSettings && aimAt->transform().Version() == _cachedTargetVersion && t.Version() == _cachedVersion) {
    t.SetLocalRotation(_cachedLocal);
    _cachedVersion = t.Version();
    return;
  }
  Transform* parent = t.Parent();
  const Quat parentRotation = parent ? parent->Rotation() : Quat{1, 0, 0, 0};
  // Reading the positions brings both transforms up to date: from now on any change to either
  // (or to an ancestor) bumps its version. The target's version is taken before the write
  // below, which moves the target too when it hangs under this object.
  const Vec3 from = t.Position();
  const Vec3 to = aimAt ? aimAt->transform().Position() : Vec3{0, 0, 0};
  const uint64_t targetVersion = aimAt ? aimAt->transform().Version() : 0;
  Quat local;
  if (sameSettings && SameBits(parentRotation, _cachedParentRotation) && SameBits(from, _cachedFrom) &&
      SameBits(to, _cachedTo)) {
    local = _cachedLocal;
  } else {
    local = parent ? glm::inverse(parentRotation) * Aim(parentRotation * _restLocalRotation) : Aim(_restLocalRotation);
  }
  _cacheValid = aimAt != nullptr;
  if (aimAt) _cachedTarget.Reset(aimAt);
  _cachedTargetVersion = targetVersion;
  _cachedParentRotation = parentRotation;
  _cachedFrom = from;
  _cachedTo = to;
  t.SetLocalRotation(local);
  _cachedLocal = local;
  _cachedVersion = t.Version();
  _cachedWeight = weight;
  _cachedOffset = offset;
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
