#pragma once
// A hash of the whole state of a run, folded once per frame: every scene object of every loaded
// scene (the persistent one included), in hierarchy order, with its world position, rotation and
// active state, then the player record (money included). Runs with the same seed, input script
// and frame rate fold the same values in the same order and end with the same hash; any
// difference on the way changes it. Folding allocates nothing.
//
// The record's date of last play is left out: it is read from the wall clock, not simulated.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/MathTypes.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace app {

class StateHash {
public:
  // Folds the state the engine and the player record are in now.
  void FoldFrame(platform::Engine& engine);
  void FoldBytes(const void* bytes, size_t size);

  uint64_t Value() const { return _hash; }
  // 16 lower-case hexadecimal digits.
  std::string Text() const;

private:
  void FoldTree(const platform::SceneObject& object, const platform::Quat* parentRotation);

  uint64_t _hash = 14695981039346656037ull;
};

}  // namespace app
