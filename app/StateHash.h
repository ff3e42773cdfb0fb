#pragma once
// A hash of the state of a run, folded once per frame without allocating: the digest of every
// change made to the scene objects in that frame (platform/core/ChangeDigest.h: each local
// position, rotation and scale written, activation, attachment, sibling order, destruction, in
// the order they happen, each object told apart by the order it joined the scenes), then the
// player record (money included). A run starts from a clean slate, so runs that make the same
// changes in every frame are in the same state in every frame: runs with the same seed, input
// script and frame rate end with the same hash, and the first frame in which a transform,
// an activation or the record differs changes it. The digest must be started before the run
// builds its first object (AppMain does it right after the static resets); objects that joined
// the scenes before that are not followed.
//
// Folding the changes rather than every object keeps the cost to what moved: a frame in which
// little moves costs a few hundred nanoseconds, not a walk over every object of every scene.
//
// The record's date of last play is left out: it is read from the wall clock, not simulated.

#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

class StateHash {
public:
  // Folds the changes since the last fold and the player record as it is now.
  void FoldFrame();
  void FoldBytes(const void* bytes, size_t size);

  uint64_t Value() const { return _hash; }
  // The digest of the scene changes folded by the last FoldFrame() (a debugging aid: it tells a
  // drift in the scenes from one in the record).
  uint64_t LastChanges() const { return _lastChanges; }
  // 16 lower-case hexadecimal digits.
  std::string Text() const;

private:
  uint64_t _hash = 14695981039346656037ull;
  uint64_t _lastChanges = 0;
};

}  // namespace app
