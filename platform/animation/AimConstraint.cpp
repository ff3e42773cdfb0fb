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

void AimConstraint::OnEnable() { _restLocalRotation = transform().LocalRotation(); }

void AimConstraint::OnDisable() { transform().SetLocalRotation(_restLocalRotation); }

// As SetRotation(Evaluate()), with the parent's world rotation (composed up the hierarchy)
// worked out once for both.
void AimConstraint::OnLateUpdate() {
  Transform& t = transform();
  Transform* parent = t.Parent();
  if (!parent) {
    t.SetLocalRotation(Aim(_restLocalRotation));
    return;
  }
  const Quat parentRotation = parent->Rotation();
  t.SetLocalRotation(glm::inverse(parentRotation) * Aim(parentRotation * _restLocalRotation));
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
