#pragma once
// One count of changes to the settings of the UI parts that the per-frame layout, the canvas
// placement, the safe areas and the hit tests read (canvases, canvas scalers, layout groups):
// each of their setters bumps it when it changed a value, so a reader that noted the count
// knows by one comparison that none of those settings changed since.

#include <cstdint>

namespace platform {

class UiChanges {
public:
  static uint64_t Count() { return _count; }
  static void Note() { ++_count; }

  // Sets `field` to `value`, noting a change when it differs.
  template <typename T>
  static void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Note();
  }

private:
  static inline uint64_t _count = 0;
};

}  // namespace platform
