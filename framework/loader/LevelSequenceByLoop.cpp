/*
 * Answers level lookups from a flat list that repeats from the reset index once it runs out.
 * Lookups read the resolved list and field visiting reads its JSON form, so a change to one
 * rebuilds the other.
 */
#include "framework/loader/LevelSequenceByLoop.h"

#include <fmt/format.h>

#include <string>

namespace framework::loader {

std::shared_ptr<ContentData> LevelSequenceByLoop::GetLevel(int index) {
  const int count = NbLevels();
  if (count == 0) {
    LogDataError("has no levels");
    return nullptr;
  }
  if (index < 0) {
    LogDataError(fmt::format("was asked for the negative level index {}", index));
    return nullptr;
  }
  if (index > MaxIndex()) {
    if (_resetIndex < 0 || _resetIndex > MaxIndex()) {
      LogDataError(fmt::format("has the reset index {} outside 0..{}", _resetIndex, MaxIndex()));
      return nullptr;
    }
    // With 5 entries and reset index 2, index 5 gives 2, 7 gives 4 and 8 gives 2 again.
    index = _resetIndex + (index - count) % (count - _resetIndex);
  }
  return _levelsData[static_cast<size_t>(index)];
}

void LevelSequenceByLoop::SetLevelsData(std::vector<std::shared_ptr<ContentData>> levels) {
  _levelsData = std::move(levels);
  _levelsDataJson = LevelsJson(_levelsData);
}

void LevelSequenceByLoop::OnAfterLoad() { _levelsData = ResolveLevels(_levelsDataJson, "_levelsData"); }

}  // namespace framework::loader
