/*
 * Stores an object's local position, rotation and scale and derives its world values from them. A
 * local write raises the version and, if the cached world matrix was valid, marks it and the
 * descendants stale; LocalToWorld later rebuilds what is stale, ancestors first. World setters
 * convert through the parent and end in the local setters, so they get the same bookkeeping.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ChangeDigest.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Transform::MarkDescendantsDirty() {
  // A dirty transform has dirty descendants only (computing a world matrix cleans the
  // ancestors first), each bumped when it turned dirty.
  _worldDirty = true;
  // Holds while no child has been recomputed since the last visit: LocalToWorld of a child clears
  // the flag on its parent.
  if (_childrenDirty) return;
  for (int i = 0; i < _owner.ChildCount(); ++i) _owner.GetChild(i)->transform().MarkDirty();
  _childrenDirty = true;
}

void Transform::LocalPositionWritten() {
  if (ChangeDigest::On()) ChangeDigest::Local(_owner, ChangeDigest::Change::Position, &_localPosition.x, 3);
  NoteLocalWrite();
}

void Transform::SetLocalRotation(const Quat& q) {
  _localRotation = glm::normalize(q);
  if (ChangeDigest::On()) {
    // Written out as w, x, y, z so that the digest does not depend on how glm lays out a
    // quaternion in memory.
    const float values[4] = {_localRotation.w, _localRotation.x, _localRotation.y, _localRotation.z};
    ChangeDigest::Local(_owner, ChangeDigest::Change::Rotation, values, 4);
  }
  NoteLocalWrite();
}
Vec3 Transform::LocalEulerAngles() const { return math::ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
void Transform::SetLocalScale(const Vec3& s) {
  _localScale = s;
  if (ChangeDigest::On()) ChangeDigest::Local(_owner, ChangeDigest::Change::Scale, &_localScale.x, 3);
  NoteLocalWrite();
}

const Mat4& Transform::LocalToWorld() const {
  if (_worldDirty) {
    Mat4 local = math::TRS(_localPosition, _localRotation, _localScale);
    if (Transform* parent = Parent()) {
      _world = parent->LocalToWorld() * local;
      // This child is about to be clean. If the flag stayed set, the parent's next move would skip
      // the child and leave its cached matrix stale.
      parent->_childrenDirty = false;
    } else {
      _world = local;
    }
    _worldDirty = false;
  }
  return _world;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::ChildPosition() const { return Vec3(LocalToWorld()[3]); }

// Undoes the parent's whole matrix, scale included: under an unrotated parent at (10, 0, 0) with
// scale 2, the world point (14, 0, 0) becomes local (2, 0, 0).
void Transform::SetPosition(const Vec3& p) {
  if (Transform* parent = Parent()) SetLocalPosition(parent->InverseTransformPoint(p));
  else SetLocalPosition(p);
}

// Multiplies rotations up the chain instead of taking them out of the matrix, so scale cannot
// disturb them; normalising keeps rounding from building up.
Quat Transform::ChildRotation() const {
  if (Transform* parent = Parent()) return glm::normalize(parent->Rotation() * _localRotation);
  return _localRotation;
}

void Transform::SetRotation(const Quat& q) {
  // Solves parent * local = q for local, hence the inverse on the left.
  if (Transform* parent = Parent()) SetLocalRotation(glm::inverse(parent->Rotation()) * q);
  else SetLocalRotation(q);
}

Vec3 Transform::EulerAngles() const { return math::ToEuler(Rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

// Multiplies the scales per component and ignores the rotations between them: (2, 1, 1) over (3,
// 1, 1) gives (6, 1, 1) even when the child is turned.
Vec3 Transform::ChildLossyScale() const {
  Vec3 s = _localScale;
  for (Transform* p = Parent(); p; p = p->Parent()) s *= p->_localScale;
  return s;
}

Vec3 Transform::Forward() const { return math::RotateAxis(Rotation(), 2); }
Vec3 Transform::Up() const { return math::RotateAxis(Rotation(), 1); }
Vec3 Transform::Right() const { return math::RotateAxis(Rotation(), 0); }
void Transform::SetForward(const Vec3& forward) { SetRotation(math::LookRotation(forward, math::Up)); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  // This path leaves the matrix dirty, so a following SetLocalPosition can still take its short
  // inline path.
  if (_worldDirty && _root) {
    // A root's matrix is TRS(local): its columns, combined in the order a matrix-vector product
    // combines them, give the same bits without computing and caching all sixteen entries.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    return ((r[0] * _localScale.x) * p.x + (r[1] * _localScale.y) * p.y) +
           ((r[2] * _localScale.z) * p.z + _localPosition);
  }
  return Vec3(LocalToWorld() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return Rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
// With w = 0 the translation drops out but scale stays, unlike TransformDirection, which only
// rotates and keeps the length.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0)); }

// In Self space the delta is turned by the world rotation but not scaled, so its length is in
// world units.
void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::World) SetPosition(Position() + delta);
  else SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat r = math::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(_localRotation * r);
  else SetRotation(r * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat r = math::AngleAxis(degrees, axis);
  if (space == Space::Self) SetLocalRotation(_localRotation * r);
  else SetRotation(r * Rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 d = worldTarget - Position();
  // Compares the squared distance: a target within about 1e-6 units gives no usable direction, and
  // the rotation stays as it is.
  if (glm::dot(d, d) > 1e-12f) SetRotation(math::LookRotation(d, worldUp));
}

Transform* Transform::Parent() const {
  SceneObject* p = _owner.Parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  _owner.SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return _owner.ChildCount(); }
Transform* Transform::GetChild(int index) const {
  SceneObject* c = _owner.GetChild(index);
  return c ? &c->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return _owner.GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { _owner.SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { _owner.SetSiblingIndex(0); }
// The index stands for "past the end", so SceneObject::SetSiblingIndex has to accept one beyond
// the number of siblings.
void Transform::SetAsLastSibling() { _owner.SetSiblingIndex(1 << 30); }
Transform* Transform::Find(const char* path) const {
  SceneObject* o = _owner.Find(path);
  return o ? &o->transform() : nullptr;
}

}  // namespace platform
