/*
 * Picks a level in layers: the sequence chooses a loop by the index, the loop chooses a step by
 * remainder, and the step chooses a candidate from a seeded reordering. The index is passed down
 * unreduced, so a step's round number follows from the index itself and not from its distance to
 * the loop's start. Answers found in a loop are kept in a map, which is emptied when the loops or
 * the seed are set or the data is loaded.
 */
#include "framework/loader/LevelSequenceByLoopAndStep.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "framework/loader/AssetKinds.h"
#include "framework/loader/ShuffleOrdered.h"
#include "platform/base/Log.h"

namespace framework::loader {
namespace {

// Two's complement wrap-around, as the designer tools compute seeds.
int WrappingAdd(int a, int b) {
  // Signed overflow would be undefined, so the sum is formed unsigned: 2147483647 plus 1 gives
  // -2147483648.
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::shared_ptr<ContentData> LevelSequenceByLoopAndStep::Step::GetLevel(int i) const {
  if (i < 0 || i >= LevelCount()) {
    platform::Log::Errorf("[Framework] Level step candidate {} is outside 0..{}", i, LevelCount() - 1);
    return nullptr;
  }
  return m_levels[static_cast<size_t>(i)];
}

std::shared_ptr<ContentData> LevelSequenceByLoopAndStep::Step::GetLevel(int index, int seed) const {
  const int count = LevelCount();
  if (count == 0) {
    platform::Log::Error("[Framework] A level step has no candidate levels");
    return nullptr;
  }
  if (index < 0) {
    platform::Log::Errorf("[Framework] A level step was asked for the negative level index {}", index);
    return nullptr;
  }
  // Each run of count indices shares one order. With 3 candidates and seed 42, index 7 reorders
  // with seed 44 and takes position 1.
  const std::vector<std::shared_ptr<ContentData>> order = ShuffleOrdered(m_levels, WrappingAdd(seed, index / count));
  return order[static_cast<size_t>(index % count)];
}

void LevelSequenceByLoopAndStep::Step::SetLevels(std::vector<std::shared_ptr<ContentData>> levels) {
  m_levels = std::move(levels);
  _levelsJson.clear();
  // A null candidate still gets an entry, so both lists keep the same length and positions.
  for (const auto& level : m_levels) _levelsJson.push_back(level ? level->WriteJson() : platform::json::Json());
}

void LevelSequenceByLoopAndStep::Step::OnAfterLoad() {
  m_levels.clear();
  for (size_t i = 0; i < _levelsJson.size(); ++i)
    m_levels.push_back(
        AssetKinds<ContentData>::FromJson(_levelsJson[i], fmt::format("Level step entry m_levels[{}]", i)));
}

std::shared_ptr<ContentData> LevelSequenceByLoopAndStep::Loop::GetLevel(int index, int seed) const {
  const int steps = NumberOfStep();
  if (steps == 0) {
    platform::Log::Errorf("[Framework] The level loop from {} has no steps", m_levelMin);
    return nullptr;
  }
  if (index < m_levelMin) {
    platform::Log::Errorf("[Framework] The level loop from {} was asked for the level index {}", m_levelMin, index);
    return nullptr;
  }
  // With minimum 20 and 2 steps, index 23 takes step 1, which then receives 23 and not 3.
  return m_steps[static_cast<size_t>((index - m_levelMin) % steps)].GetLevel(index, seed);
}

// Records the level for CachedLevel. The early null returns in GetLevel bypass this, so the
// previous answer then stays recorded.
std::shared_ptr<ContentData> LevelSequenceByLoopAndStep::Answer(std::shared_ptr<ContentData> level) {
  _cachedLevel = std::move(level);
  return _cachedLevel;
}

std::shared_ptr<ContentData> LevelSequenceByLoopAndStep::GetLevel(int index) {
  if (index < 0) {
    LogDataError(fmt::format("was asked for the negative level index {}", index));
    return nullptr;
  }
  if (auto cached = _cachedLevels.find(index); cached != _cachedLevels.end()) return Answer(cached->second);

  // Going backwards lets the highest matching minimum win, which relies on ascending loops: with
  // minimums 0 and 20, index 25 goes to the second loop and index 5 to the first.
  for (auto loop = _loops.rbegin(); loop != _loops.rend(); ++loop) {
    if (loop->LevelMin() > index) continue;
    std::shared_ptr<ContentData> level = loop->GetLevel(index, _seed);
    // A null result is stored too, so asking again neither repeats the search nor logs again.
    _cachedLevels[index] = level;
    return Answer(std::move(level));
  }
  // The default level is never put in the map, so SetDefaultLevel has no need to clear it.
  if (_loops.empty()) return Answer(_defaultlevel);

  // Below every loop: lift the index into the first loop by whole rounds of its steps.
  const Loop& first = _loops.front();
  const int steps = first.NumberOfStep();
  if (steps == 0) {
    LogDataError("has a first loop without steps");
    return nullptr;
  }
  // Rounds up, in 64 bits so that the sums cannot overflow. With minimum 10, 4 steps and index 3,
  // this gives 2 rounds and the lifted index 11.
  const std::int64_t rounds = (static_cast<std::int64_t>(first.LevelMin()) - index + steps - 1) / steps;
  const std::int64_t lifted = index + rounds * steps;
  if (lifted > INT32_MAX) {
    LogDataError(fmt::format("cannot lift the level index {} into its first loop", index));
    return nullptr;
  }
  const int adjusted = static_cast<int>(lifted);
  std::shared_ptr<ContentData> level = first.GetLevel(adjusted, _seed);
  _cachedLevels.try_emplace(adjusted, level);
  return Answer(std::move(level));
}

// A description listed in several steps appears once for each listing.
std::vector<std::shared_ptr<ContentData>> LevelSequenceByLoopAndStep::AllLevelsData() const {
  std::vector<std::shared_ptr<ContentData>> levels;
  for (const Loop& loop : _loops)
    for (int s = 0; s < loop.NumberOfStep(); ++s)
      for (const auto& level : loop.GetStep(s).Levels()) levels.push_back(level);
  return levels;
}

void LevelSequenceByLoopAndStep::SetLoops(std::vector<Loop> loops) {
  _loops = std::move(loops);
  _cachedLevels.clear();
}

void LevelSequenceByLoopAndStep::SetSeed(int seed) {
  _seed = seed;
  // The seed feeds the reordering in each step, so answers stored under the old seed no longer
  // hold.
  _cachedLevels.clear();
}

void LevelSequenceByLoopAndStep::SetDefaultLevel(std::shared_ptr<ContentData> level) {
  _defaultlevel = std::move(level);
  _defaultlevelJson = LevelJson(_defaultlevel);
}

void LevelSequenceByLoopAndStep::OnAfterLoad() {
  _defaultlevel = ResolveLevel(_defaultlevelJson, "_defaultlevel");
  _cachedLevels.clear();
}

}  // namespace framework::loader
