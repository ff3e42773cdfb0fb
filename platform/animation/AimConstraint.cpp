/*
 * Sets the object's rotation late in each frame from Evaluate, which builds a look-at rotation
 * with its offset and blends it from the rest pose. OnEnable has to capture that pose first,
 * because the constraint then overwrites the object's rotation.
 */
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

void AimConstraint::OnLateUpdate() { transform().SetRotation(Evaluate()); }

// Recomputed through the parent, so the rest pose turns with it.
Quat AimConstraint::RestWorldRotation() const {
  Transform* parent = transform().Parent();
  return parent ? parent->Rotation() * _restLocalRotation : _restLocalRotation;
}

Quat AimConstraint::Evaluate() const {
  const Quat rest = RestWorldRotation();
  Transform* aimAt = TargetTransform();
  if (!aimAt) return rest;
  const Vec3 direction = aimAt->Position() - transform().Position();
  // Closer than 0.000001 units (squared, 1e-12) there is no usable direction.
  if (glm::dot(direction, direction) < 1e-12f) return rest;
  const Quat aimed = math::LookRotation(direction, worldUp) * math::Euler(offset);
  const float w = std::clamp(weight, 0.0f, 1.0f);
  return w >= 1 ? aimed : math::Slerp(rest, aimed, w);
}

}  // namespace platform
