#pragma once
// Counts of changes to the settings of the UI parts, one per kind of reader, so that a reader
// that noted a count knows by one comparison that none of those settings changed since:
//   - Count(): what the per-frame layout, the canvas placement and the safe areas read (canvases,
//     canvas scalers, layout groups);
//   - ElementCount(): what the element list and the hit tests read besides (alpha groups, the
//     ray flags of graphics, sprite masks);
//   - DrawnCount(): what is only drawn (colours, the settings of images and texts).
// Each setter of those parts bumps its count when it changed a value; setting the value already
// there counts nothing. A float is the same value when its bits are (a non-number set again to
// itself is no change; 0 and -0 count as a change).

#include <bit>
#include <cstdint>
#include <type_traits>

namespace platform {

class UiChanges {
public:
  static uint64_t Count() { return _count; }
  static void Note() { ++_count; }
  static uint64_t ElementCount() { return _elements; }
  static void NoteElement() { ++_elements; }
  static uint64_t DrawnCount() { return _drawn; }
  static void NoteDrawn() { ++_drawn; }

  // Sets `field` to `value`, noting a change of the layout's settings when it differs.
  template <typename T>
  static void Set(T& field, const T& value) {
    if (Assign(field, value)) ++_count;
  }
  // The same for a setting of the element list.
  template <typename T>
  static void SetElement(T& field, const T& value) {
    if (Assign(field, value)) ++_elements;
  }
  // The same for a setting that is only drawn.
  template <typename T>
  static void SetDrawn(T& field, const T& value) {
    if (Assign(field, value)) ++_drawn;
  }

private:
  template <typename T>
  static bool Assign(T& field, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
      if (std::bit_cast<uint32_t>(field) == std::bit_cast<uint32_t>(value)) return false;
    } else {
      if (field == value) return false;
    }
    field = value;
    return true;
  }

  static inline uint64_t _count = 0;
  static inline uint64_t _elements = 0;
  static inline uint64_t _drawn = 0;
};

}  // namespace platform
