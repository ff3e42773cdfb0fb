/*
 * Turns scene changes into one 64-bit number by folding words into a shared running digest. A
 * change is folded as a tag word holding its kind and the object's serial, followed by any values,
 * and is then written to the trace if one is set. Serial 0 means the object has not joined a scene
 * yet, so its changes are skipped until Join numbers it. Nothing here tests _on.
 */
#include "platform/core/ChangeDigest.h"

#include <cstring>
#include <iterator>

#include "platform/core/SceneObject.h"

namespace platform {
namespace {
constexpr uint64_t kSeed = 14695981039346656037ull;
constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
}  // namespace

void ChangeDigest::Start() {
  _on = true;
  _digest = kSeed;
  _nextSerial = 1;
}

// The trace pointer is dropped without closing the file, which stays with whoever set it.
void ChangeDigest::Stop() {
  _on = false;
  _trace = nullptr;
  _digest = kSeed;
  _nextSerial = 1;
}

// Serials carry on across calls, so an object keeps its number from one digest to the next.
uint64_t ChangeDigest::Take() {
  const uint64_t digest = _digest;
  _digest = kSeed;
  return digest;
}

void ChangeDigest::Fold(uint64_t word) {
  // A multiply and a shift mix each word into the whole digest; the order of the words counts.
  _digest = (_digest ^ word) * kMultiplier;
  // The multiplication only carries differences upward; the shift brings high bits back down to
  // the low ones.
  _digest ^= _digest >> 29;
}

// Packs raw bits two floats to a word, so 0 and -0 differ. Three floats give two words, the second
// with a zero upper half.
void ChangeDigest::FoldFloats(const float* values, int count) {
  for (int i = 0; i < count; i += 2) {
    uint32_t low = 0, high = 0;
    std::memcpy(&low, &values[i], sizeof low);
    if (i + 1 < count) std::memcpy(&high, &values[i + 1], sizeof high);
    Fold(static_cast<uint64_t>(high) << 32 | low);
  }
}

void ChangeDigest::TraceLine(const SceneObject& object, Change change, const float* values, int count,
                            int64_t extra) {
  // Indexed by the value of Change, which starts at 1; keep both in the same order.
  static constexpr const char* kNames[] = {"?",        "position", "rotation", "scale",    "active",
                                           "attached", "joined",   "sibling",  "destroyed"};
  const auto kind = static_cast<size_t>(change);
  std::fprintf(_trace, "change %u %s \"%s\" %lld", object._serial, kind < std::size(kNames) ? kNames[kind] : "?",
               object.Name().c_str(), static_cast<long long>(extra));
  for (int i = 0; i < count; ++i) {
    uint32_t bits = 0;
    std::memcpy(&bits, &values[i], sizeof bits);
    std::fprintf(_trace, " %08x:%.9g", bits, static_cast<double>(values[i]));
  }
  std::fputc('\n', _trace);
}

// Serial 3 turned active gives 0x0400010000000003: kind 4 in the top byte, the flag at bit 40, the
// serial in the low 32 bits.
static uint64_t Tag(uint64_t change, uint32_t serial) { return change << 56 | serial; }

void ChangeDigest::Local(const SceneObject& object, Change change, const float* values, int count) {
  if (!object._serial) return;
  Fold(Tag(static_cast<uint64_t>(change), object._serial));
  FoldFloats(values, count);
  if (_trace) TraceLine(object, change, values, count, 0);
}

void ChangeDigest::Active(const SceneObject& object) {
  if (!object._serial) return;
  Fold(Tag(static_cast<uint64_t>(Change::Active), object._serial) | uint64_t{object._activeSelf} << 40);
  if (_trace) TraceLine(object, Change::Active, nullptr, 0, object._activeSelf);
}

void ChangeDigest::Join(SceneObject& object) {
  if (!object._serial) {
    object._serial = _nextSerial++;
    const Transform& t = object._transform;
    const Vec3 p = t._localPosition, s = t._localScale;
    const Quat q = t._localRotation;
    const float values[10] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
    Fold(Tag(static_cast<uint64_t>(Change::Joined), object._serial) | uint64_t{object._activeSelf} << 40);
    FoldFloats(values, 10);
    if (_trace) TraceLine(object, Change::Joined, values, 10, object._activeSelf);
  }
  // Children are visited even under an object already numbered, since new ones may hang below it.
  for (const auto& child : object._children) Join(*child);
}

void ChangeDigest::Attached(SceneObject& tree, const SceneObject* parent) {
  if (!tree._scene) return;  // a tree being built outside the scenes
  Join(tree);
  Fold(Tag(static_cast<uint64_t>(Change::Attached), tree._serial));
  // Serials start at 1, so 0 can stand for having no parent.
  Fold(parent ? parent->_serial : 0);
  if (_trace) TraceLine(tree, Change::Attached, nullptr, 0, parent ? parent->_serial : 0);
}

void ChangeDigest::Sibling(const SceneObject& object, int index) {
  if (!object._serial) return;
  Fold(Tag(static_cast<uint64_t>(Change::Sibling), object._serial));
  Fold(static_cast<uint32_t>(index));
  if (_trace) TraceLine(object, Change::Sibling, nullptr, 0, index);
}

void ChangeDigest::Destroyed(const SceneObject& object) {
  if (!object._serial) return;
  Fold(Tag(static_cast<uint64_t>(Change::Destroyed), object._serial));
  if (_trace) TraceLine(object, Change::Destroyed, nullptr, 0, 0);
}

}  // namespace platform
