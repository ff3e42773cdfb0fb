#pragma once
// The parts of type T that GetComponent<T>() finds on an object and on the objects above it,
// remembered from one look to the next while nothing could have changed them.
//
// What the lookups return changes only when a component is added, deleted or marked for
// destruction, or when the hierarchy changes: all but a mark bump SceneObject::ShapeChanges(),
// and a remembered part marked for destruction is noticed before it is used (a part is never
// deleted without a bump, so the remembered pointers are alive whenever the count matches).
// Enabled flags and settings are not remembered: callers read them from the parts each time.

#include <cstdint>
#include <span>

#include "platform/core/SceneObject.h"

namespace platform {

template <class T, int N>
class RememberedParts {
public:
  // The first live T of each object from `from` up through at most `levels` objects (all the way
  // up with -1), nearest first, objects without one skipped; false when there are more than N
  // (the caller then looks itself).
  bool Read(const SceneObject* from, int levels, std::span<T* const>& out) const {
    if (!Fresh(from, levels)) Refresh(from, levels);
    if (_overflow) return false;
    out = std::span<T* const>(_parts, static_cast<size_t>(_count));
    return true;
  }

private:
  bool Fresh(const SceneObject* from, int levels) const {
    if (!_valid || _from != from || _levels != levels || _shape != SceneObject::ShapeChanges()) return false;
    for (int i = 0; i < _count; ++i)
      if (_parts[i]->IsDestroyPending()) return false;
    return true;
  }

  void Refresh(const SceneObject* from, int levels) const {
    _valid = true;
    _overflow = false;
    _from = from;
    _levels = levels;
    _shape = SceneObject::ShapeChanges();
    _count = 0;
    int level = 0;
    for (const SceneObject* o = from; o && (levels < 0 || level < levels); o = o->Parent(), ++level) {
      T* part = o->template GetComponent<T>();
      if (!part) continue;
      if (_count == N) {
        _overflow = true;
        return;
      }
      _parts[_count++] = part;
    }
  }

  mutable T* _parts[N] = {};
  mutable int _count = 0;
  mutable bool _valid = false;
  mutable bool _overflow = false;
  mutable const SceneObject* _from = nullptr;
  mutable int _levels = 0;
  mutable uint64_t _shape = 0;
};

}  // namespace platform
