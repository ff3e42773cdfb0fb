#pragma once
// A set of registry slots kept as bits, for the engine's passes over its components: a bit per
// slot, and a bit per word of those for the words that hold any, so a pass over a few marked
// slots among thousands costs little more than the calls it makes.
//
// A visit goes in slot order and reads the words afresh after every call, so that marks set
// ahead of it during the visit are visited in it, and marks cleared ahead of it are not; room
// added during a visit (a slot made by a call) is seen too.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class SlotMarks {
public:
  void Reserve(size_t slots) {
    _slots.reserve((slots + 63) / 64);
    _words.reserve((slots + 4095) / 4096);
  }
  // Makes room for the slots below `slots` (unmarked), a word at a time.
  void Grow(size_t slots) {
    while (_slots.size() * 64 < slots) _slots.push_back(0);
    while (_words.size() * 64 < _slots.size()) _words.push_back(0);
  }
  // Keeps the room for the slots below `slots` only (their marks stay).
  void Shrink(size_t slots) {
    if (slots >= _slots.size() * 64) return;
    ClearFrom(slots);
    _slots.resize((slots + 63) / 64);
    _words.resize((_slots.size() + 63) / 64);
  }
  bool Test(size_t slot) const { return (_slots[slot >> 6] >> (slot & 63)) & 1; }
  void Flip(size_t slot) {
    const size_t w = slot >> 6;
    _slots[w] ^= uint64_t{1} << (slot & 63);
    const uint64_t wordBit = uint64_t{1} << (w & 63);
    if (_slots[w]) _words[w >> 6] |= wordBit;
    else _words[w >> 6] &= ~wordBit;
  }
  void Set(size_t slot) {
    if (!Test(slot)) Flip(slot);
  }
  // Unmarks `first` and every slot after it.
  void ClearFrom(size_t first) {
    const size_t w = first >> 6;
    if (w >= _slots.size()) return;
    _slots[w] &= (uint64_t{1} << (first & 63)) - 1;
    std::fill(_slots.begin() + static_cast<std::ptrdiff_t>(w) + 1, _slots.end(), 0);
    std::fill(_words.begin() + static_cast<std::ptrdiff_t>(w >> 6), _words.end(), 0);
    for (size_t i = (w >> 6) * 64; i <= w; ++i)
      if (_slots[i]) _words[i >> 6] |= uint64_t{1} << (i & 63);
  }

  // Calls `visit(slot)` for every marked slot in order (see the top of the file).
  template <class Visit>
  void ForEach(Visit&& visit) const {
    Walk<false>(0, visit);
  }
  // The same for the marked slots below `limit` only.
  template <class Visit>
  void ForEachBelow(size_t limit, Visit&& visit) const {
    Walk<true>(limit, visit);
  }

private:
  template <bool Limited, class Visit>
  void Walk(size_t limit, Visit& visit) const {
    for (size_t s = 0; s < _words.size(); ++s) {
      uint64_t words = _words[s];
      while (words) {
        const unsigned wb = static_cast<unsigned>(std::countr_zero(words));
        const size_t w = (s << 6) | wb;
        uint64_t bits = _slots[w];
        while (bits) {
          const unsigned b = static_cast<unsigned>(std::countr_zero(bits));
          const size_t slot = (w << 6) | b;
          if constexpr (Limited)
            if (slot >= limit) return;
          visit(slot);
          bits = _slots[w] & ((~uint64_t{0} << b) << 1);
        }
        words = _words[s] & ((~uint64_t{0} << wb) << 1);
      }
    }
  }

  std::vector<uint64_t> _slots;  // a bit per slot
  std::vector<uint64_t> _words;  // a bit per word of _slots, set while that word holds a mark
};

}  // namespace platform
