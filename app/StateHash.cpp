#include "app/StateHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "game/core/SaveMaster.h"
#include "platform/core/ChangeDigest.h"

namespace app {
namespace {

template <class T>
void FoldValue(StateHash& hash, const T& value) {
  hash.FoldBytes(&value, sizeof value);
}

// Folds every persisted field of a record, recursing into nested records.
struct RecordFold {
  StateHash& hash;

  template <class T>
  void operator()(std::string_view, T& value) {
    if constexpr (std::is_same_v<T, game::core::SerializedDate>) {
      // the wall clock's date: not part of the run
    } else if constexpr (std::is_same_v<T, bool>) {
      FoldValue(hash, static_cast<uint8_t>(value));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      FoldValue(hash, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      FoldValue(hash, static_cast<uint64_t>(value.size()));  // eight bytes on every target, wasm32 too
      hash.FoldBytes(value.data(), value.size());
    } else {
      value.VisitFields(*this);
    }
  }
};

}  // namespace

void StateHash::FoldBytes(const void* bytes, size_t size) {
  // Eight bytes a step: a multiply and a shift mix each word into the whole state.
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    _hash = (_hash ^ word) * kMultiplier;
    _hash ^= _hash >> 29;
  }
  if (size > 0) {
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    tail ^= static_cast<uint64_t>(size) << 56;  // the length keeps "ab" and "ab\0" apart
    _hash = (_hash ^ tail) * kMultiplier;
    _hash ^= _hash >> 29;
  }
}

void StateHash::FoldFrame() {
  const uint64_t changes = platform::ChangeDigest::Take();
  _lastChanges = changes;
  FoldValue(*this, changes);
  if (game::core::PlayerSave* record = game::core::SaveMaster::PlayerSave()) {
    RecordFold fold{*this};
    record->VisitFields(fold);
  }
}

std::string StateHash::Text() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
  return text;
}

}  // namespace app
