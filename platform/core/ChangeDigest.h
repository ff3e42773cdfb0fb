#pragma once
// A running digest of every change made to the scene objects of the scenes, in the order the
// changes happen: each write of a local position, rotation or scale; each activation change;
// each tree joining a scene or a new parent (with every local value and active flag of the
// objects new to the scenes); each sibling move; each object destroyed. Objects are told apart
// by a serial number given in the order they first join a scene after Start(), so the same run
// numbers them the same way in any process.
//
// Two runs that start from the same scenes and make the same changes hold the same objects in
// the same places, so a hash over the digest of every frame stands for the state of every frame;
// the first write that differs changes the digest. Dormant trees (template prototypes, trees
// being built outside a scene) are not followed: they count when they join one.
//
// Off until Start(): then each change costs one branch and a few multiplications, and nothing
// is allocated. Only the thread that runs the engine may change scene objects, so the digest
// needs no lock.

#include <cstdint>
#include <cstdio>

#include "platform/core/MathTypes.h"

namespace platform {

class SceneObject;

class ChangeDigest {
public:
  // Starts following changes from here, from an empty digest and serial number 1.
  static void Start();
  // Stops following changes (also the static reset).
  static void Stop();
  static bool On() { return _on; }
  // The digest of the changes since the last Take() (or Start()); starts the next one empty.
  static uint64_t Take();
  // A debugging aid: while set, each change folded is also written to `trace` as a line
  // ("change <serial> <kind> <name> <values as bits and as decimals>"), so two runs that drift
  // apart can be compared change by change. Null (the default) writes nothing.
  static void SetTrace(std::FILE* trace) { _trace = trace; }

private:
  friend class Transform;
  friend class SceneObject;
  enum class Change : uint64_t { Position = 1, Rotation, Scale, Active, Attached, Joined, Sibling, Destroyed };

  static void Local(const SceneObject& object, Change change, const float* values, int count);
  static void Active(const SceneObject& object);
  // A tree attached under `parent` (null: a root of its scene): numbers and folds the objects
  // new to the scenes, then the attachment itself.
  static void Attached(SceneObject& tree, const SceneObject* parent);
  static void Sibling(const SceneObject& object, int index);
  static void Destroyed(const SceneObject& object);

  static void Fold(uint64_t word);
  static void FoldFloats(const float* values, int count);
  static void Join(SceneObject& object);
  static void TraceLine(const SceneObject& object, Change change, const float* values, int count, int64_t extra);

  static inline bool _on = false;
  static inline uint64_t _digest = 0;
  static inline uint32_t _nextSerial = 1;
  static inline std::FILE* _trace = nullptr;
};

}  // namespace platform
