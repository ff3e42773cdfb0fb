#pragma once
// Position, rotation and scale of a scene object relative to its parent. The hierarchy itself
// (who owns whom) lives in SceneObject; Transform is its spatial view. World values are cached
// and recomputed when the object or one of its ancestors changes.

#include <cstdint>

#include "platform/core/ChangeDigest.h"
#include "platform/core/MathTypes.h"

namespace platform {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return _owner; }

  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    // Most writes are to a transform already dirty, not followed by a digest nor watched.
    if (ChangeDigest::On() || _watched || !_worldDirty) return LocalPositionWritten();
    ++_version;
  }
  Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(const Vec3& s);

  Vec3 Position() const { return _root ? _localPosition : ChildPosition(); }
  void SetPosition(const Vec3& p);
  Quat Rotation() const { return _root ? _localRotation : ChildRotation(); }
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  // World scale as seen along the object's own axes (approximate under skewed parents).
  Vec3 LossyScale() const { return _root ? _localScale : ChildLossyScale(); }

  Vec3 Forward() const;
  Vec3 Up() const;
  Vec3 Right() const;
  void SetForward(const Vec3& forward);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::Up);

  // Hierarchy, forwarded to the owning scene object.
  bool IsRoot() const { return _root; }
  Transform* Parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  Transform* Find(const char* path) const;

  // Bumped when the world transform of this object may have changed since it was last
  // computed: compare with the value read when the world transform was last read.
  uint64_t Version() const { return _version; }

private:
  friend class SceneObject;
  friend class Scene;
  friend class ObjectTemplates;
  friend class ChangeDigest;
  // Bumps the version; the first change since the world matrix was computed marks the
  // descendants too.
  void MarkDirty() {
    ++_version;
    if (!_worldDirty) MarkDescendantsDirty();
  }
  void MarkDescendantsDirty();
  // After a write of a local value: counts a watched object's move, marks the transform dirty.
  void NoteLocalWrite() {
    if (_watched) ++_watchedMoves;
    MarkDirty();
  }
  // The rest of SetLocalPosition: the digest, the watch count and the version, descendants too.
  void LocalPositionWritten();
  Vec3 ChildPosition() const;
  Quat ChildRotation() const;
  Vec3 ChildLossyScale() const;

  SceneObject& _owner;
  bool _watched = false;  // the owner's watch mark, kept here for the inline writes
  static inline uint64_t _watchedMoves = 0;
  Vec3 _localPosition{0, 0, 0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1, 1, 1};
  mutable Mat4 _world{1.0f};
  mutable bool _worldDirty = true;
  mutable bool _childrenDirty = false;  // every child is dirty: a move need not visit them
  bool _root = true;                    // the owner has no parent (kept by SceneObject)
  uint64_t _version = 1;
};

}  // namespace platform
