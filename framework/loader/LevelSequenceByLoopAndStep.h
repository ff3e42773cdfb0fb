#pragma once
// A layered sequence: loops, each serving the indices from its m_levelMin on, cycle through
// their steps; a step picks one of its candidate levels by a seeded reordering per round, so
// every index gets a fixed, well-spread answer for a given seed and data. Indices below the
// first loop are lifted into it by whole rounds of its steps. Answers are cached for the run.
//
//   { "kind": "LevelSequenceByLoopAndStep", "_seed": 42, "_defaultlevel": "levels/Level01",
//     "_loops": [ { "m_levelMin": 0,  "m_steps": [ { "m_levels": [ "levels/A", "levels/B" ] } ] },
//                 { "m_levelMin": 20, "m_steps": [ { "m_levels": [ ... ] }, { "m_levels": [ ... ] } ] } ] }

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/loader/LevelSequence.h"

namespace framework::loader {

class LevelSequenceByLoopAndStep : public LevelSequenceKind<LevelSequenceByLoopAndStep> {
public:
  static constexpr std::string_view KindName = "LevelSequenceByLoopAndStep";

  class Step {
  public:
    int LevelCount() const { return static_cast<int>(m_levels.size()); }
    // The i-th candidate.
    std::shared_ptr<ContentData> GetLevel(int i) const;
    // The candidate for an absolute level index: candidate index mod c of the candidates
    // reordered with seed + index div c (c candidates). Null for no candidates or index < 0.
    std::shared_ptr<ContentData> GetLevel(int index, int seed) const;
    const std::vector<std::shared_ptr<ContentData>>& Levels() const { return m_levels; }
    void SetLevels(std::vector<std::shared_ptr<ContentData>> levels);

    template <class V>
    void VisitFields(V& v) {
      v("m_levels", _levelsJson);
    }
    void OnAfterLoad();

  private:
    std::vector<platform::json::Json> _levelsJson;
    std::vector<std::shared_ptr<ContentData>> m_levels;
  };

  class Loop {
  public:
    int LevelMin() const { return m_levelMin; }
    int NumberOfStep() const { return static_cast<int>(m_steps.size()); }
    const Step& GetStep(int i) const { return m_steps[static_cast<size_t>(i)]; }
    // Step (index - LevelMin) mod steps, given the absolute index. Null when the loop has no
    // steps or the index lies below LevelMin.
    std::shared_ptr<ContentData> GetLevel(int index, int seed) const;
    void SetLevelMin(int levelMin) { m_levelMin = levelMin; }
    void SetSteps(std::vector<Step> steps) { m_steps = std::move(steps); }

    template <class V>
    void VisitFields(V& v) {
      v("m_levelMin", m_levelMin);
      v("m_steps", m_steps);
    }

  private:
    int m_levelMin = 0;
    std::vector<Step> m_steps;
  };

  std::shared_ptr<ContentData> GetLevel(int index) override;
  std::vector<std::shared_ptr<ContentData>> AllLevelsData() const override;

  const std::vector<Loop>& Loops() const { return _loops; }
  // Loops come in ascending order of LevelMin. Clears the cache.
  void SetLoops(std::vector<Loop> loops);
  int Seed() const { return _seed; }
  void SetSeed(int seed);
  const std::shared_ptr<ContentData>& DefaultLevel() const { return _defaultlevel; }
  void SetDefaultLevel(std::shared_ptr<ContentData> level);
  // The last answer.
  const std::shared_ptr<ContentData>& CachedLevel() const { return _cachedLevel; }

  template <class V>
  void VisitFields(V& v) {
    LevelSequence::VisitFields(v);
    v("_defaultlevel", _defaultlevelJson);
    v("_seed", _seed);
    v("_loops", _loops);
  }
  void OnAfterLoad();

private:
  std::shared_ptr<ContentData> Answer(std::shared_ptr<ContentData> level);

  platform::json::Json _defaultlevelJson;
  std::shared_ptr<ContentData> _defaultlevel;
  int _seed = 0;
  std::vector<Loop> _loops;
  std::map<int, std::shared_ptr<ContentData>> _cachedLevels;
  std::shared_ptr<ContentData> _cachedLevel;
};

}  // namespace framework::loader
