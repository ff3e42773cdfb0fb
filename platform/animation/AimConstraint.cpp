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
// worked out once for both. The result depends on the settings, the parent's world rotation,
// this object's world position and the target's: when none of them has changed since the last
// frame, the rotation worked out then is written again, bit for bit, without the maths.
//  - The target's position is unchanged while its version is (the version was taken when the
//    position was read, which brings the transform up to date: any later change to it or to an
//    ancestor bumps it); else it is read again and compared.
//  - This object's world values are unchanged while its version is, under the same rule; when the
//    version moved (a parent written again with the same rotation, as another constraint above
//    this one does every frame), the local values of this object and its ancestors, which the
//    world values are made of, are compared instead of working the world values out.
void AimConstraint::OnLateUpdate() {
  Transform& t = transform();
  SceneObject* aimAt = target.Get();
  const bool sameSettings = _cacheValid && aimAt && _cachedTarget.Get() == aimAt && weight == _cachedWeight &&
                            offset == _cachedOffset && worldUp == _cachedWorldUp;
  if (sameSettings) {
    Transform& aimed = aimAt->transform();
    bool targetSame = aimed.Version() == _cachedTargetVersion;
    if (!targetSame) {
      targetSame = SameBits(aimed.Position(), _cachedTo);
      _cachedTargetVersion = aimed.Version();
    }
    const bool versionSame = _versionTrusted && t.Version() == _cachedVersion;
    if (targetSame && (versionSame || SameChain(t))) {
      // Matched on values only, this transform may stay out of date: its version tells nothing
      // until the values are read again.
      if (!versionSame) _versionTrusted = false;
      t.SetLocalRotation(_cachedLocal);
      _cachedVersion = t.Version();
      return;
    }
  }
  Transform* parent = t.Parent();
  const Quat parentRotation = parent ? parent->Rotation() : Quat{1, 0, 0, 0};
  // Reading the positions brings both transforms up to date. The target's version is taken
  // before the write below, which moves the target too when it hangs under this object.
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
  KeepChain(t);
  t.SetLocalRotation(local);
  _cachedLocal = local;
  _cachedVersion = t.Version();
  _versionTrusted = true;
  _cachedWeight = weight;
  _cachedOffset = offset;
  _cachedWorldUp = worldUp;
}

void AimConstraint::KeepChain(const Transform& t) {
  _chain[0] = {t.LocalPosition(), Quat{1, 0, 0, 0}, Vec3{1, 1, 1}};
  int n = 1;
  for (const Transform* a = t.Parent(); a; a = a->Parent(), ++n) {
    if (n == kChainLinks) {
      _chainLength = -1;
      return;
    }
    _chain[static_cast<size_t>(n)] = {a->LocalPosition(), a->LocalRotation(), a->LocalScale()};
  }
  _chainLength = n;
}

bool AimConstraint::SameChain(const Transform& t) const {
  // Only its own position counts for this object: its rotation is the one written here.
  if (_chainLength < 0 || !SameBits(t.LocalPosition(), _chain[0].position)) return false;
  int n = 1;
  for (const Transform* a = t.Parent(); a; a = a->Parent(), ++n) {
    if (n >= _chainLength) return false;
    const ChainLink& link = _chain[static_cast<size_t>(n)];
    if (!SameBits(a->LocalPosition(), link.position) || !SameBits(a->LocalRotation(), link.rotation) ||
        !SameBits(a->LocalScale(), link.scale))
      return false;
  }
  return n == _chainLength;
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
