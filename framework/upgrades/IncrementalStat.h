#pragma once
// A designer-made upgrade: for every level a value (what the upgrade is worth) and a cost (what
// the next upgrade costs), each produced by a formula in the level, an ease between a minimum and
// a maximum, or a designer curve over the level ratio. The current level lives in the
// preferences store under prefsPrefix + prefsKey (or in `level`).
//
// Formulas: arithmetic over numbers, "Level" / "level" and the values of the stats listed in
// statsUsedInFormulas, named by their asset name ("Level ^ 2 * Damage"). A formula that does not
// parse, names something unknown or has no value (a division by zero, sqrt(-1)) evaluates to 0.
// A result beyond the float range is not a failure: it is +/-infinity, so an overflowed cost
// ("10 ^ Level" at level 39) is never affordable. Stats that name each other in a cycle evaluate
// to 0; the cycle is logged once per stat.
//
// Loaded by resource name with IncrementalStat::Load ("upgrades/damage"); its asset name is the
// last part of the resource name ("damage") and the stats it uses are resolved by their resource
// names in `statsUsedInFormulas`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/base/Expression.h"
#include "platform/base/Signal.h"
#include "platform/tween/Ease.h"

namespace framework::upgrades {

enum class ProgressionType : int32_t { Formula = 0, Ease = 1, Curve = 2 };

struct LevelValue {
  int32_t level = 0;
  double value = 0;
  template <class V>
  void VisitFields(V& v) {
    v("level", level);
    v("value", value);
  }
};

class IncrementalStat {
public:
  // Levels beyond this are designer-data mistakes: the per-level tables stop here.
  static constexpr int32_t kMaxLevelLimit = 100000;

  IncrementalStat();

  // The two keys every new curve starts from: (0, 0) and (1, 1), flat tangents.
  static std::vector<platform::Keyframe> keyframes();

  // The asset by resource name (shared, one instance per name), its used stats resolved and its
  // content updated; null when there is no such asset.
  static std::shared_ptr<IncrementalStat> Load(std::string_view resourceName);

  std::string prefsPrefix = "Ambrel_";
  bool saveLevelInPrefs = true;
  std::string prefsKey;
  platform::Sink<int>& OnLevelUpdated = _onLevelUpdated;
  int32_t level = 1;
  // Resource names of the stats a formula may name (by their asset names).
  std::vector<std::string> statsUsedInFormulas;
  int32_t maxLevel = 100;
  bool clampMaxLevelForFormulas = false;

  ProgressionType valueProgressionType = ProgressionType::Formula;
  std::string valueFormula = "Level ^ 2";
  bool clampMinMaxValue = false;
  platform::Ease valueEase = platform::Ease::OutQuad;
  platform::AnimationCurve valueCurve;
  bool lerpValueCurve = true;
  float minValue = 0;
  float maxValue = 100;
  platform::AnimationCurve valueCurvePreview;
  std::vector<LevelValue> valueByLevel;

  ProgressionType costProgressionType = ProgressionType::Formula;
  std::string costFormula = "Level ^ 3";
  bool clampMinMaxCost = false;
  platform::Ease costEase = platform::Ease::OutQuad;
  platform::AnimationCurve costCurve;
  bool lerpCostCurve = true;
  float minCost = 0;
  float maxCost = 100;
  platform::AnimationCurve costCurvePreview;
  std::vector<LevelValue> costByLevel;

  // The name formulas of other stats use for this one.
  const std::string& AssetName() const { return _assetName; }
  void SetAssetName(std::string name) { _assetName = std::move(name); }
  // Stats resolved at run time (Load fills it from statsUsedInFormulas). They are not owned (stats
  // may name each other): their holder, such as the settings-asset cache, keeps them.
  void SetStatsUsed(const std::vector<std::shared_ptr<IncrementalStat>>& stats);
  std::vector<std::shared_ptr<IncrementalStat>> StatsUsed() const;

  int Level() const;
  void SetLevel(int value);
  int SavedLevel() const;
  void SetSavedLevel(int value);
  std::string PrefsFullKey() const { return prefsPrefix + prefsKey; }

  bool HasMaxLevel() const;
  float Value() const { return GetValueAtLevel(Level()); }
  float Cost() const { return GetCostAtLevel(Level()); }
  float GetValueAtLevel(int atLevel) const;
  float GetCostAtLevel(int atLevel) const;
  std::vector<float> GetValues() const;
  std::vector<float> GetCosts() const;
  float GetLevelRatio(int atLevel) const;

  bool UsingFormulas() const;
  bool NeedsMaxLevel() const;
  bool NeedsMinMaxValue() const;
  bool NeedsMinMaxCost() const;

  // Caps the level, keeps maxLevel at 2 or more and rebuilds the per-level tables.
  void UpdateContent();

  template <class V>
  void VisitFields(V& v) {
    v("prefsPrefix", prefsPrefix);
    v("saveLevelInPrefs", saveLevelInPrefs);
    v("prefsKey", prefsKey);
    v("level", level);
    v("statsUsedInFormulas", statsUsedInFormulas);
    v("maxLevel", maxLevel);
    v("clampMaxLevelForFormulas", clampMaxLevelForFormulas);
    v("valueProgressionType", valueProgressionType);
    v("valueFormula", valueFormula);
    v("clampMinMaxValue", clampMinMaxValue);
    v("valueEase", valueEase);
    v("valueCurve", valueCurve);
    v("lerpValueCurve", lerpValueCurve);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("costProgressionType", costProgressionType);
    v("costFormula", costFormula);
    v("clampMinMaxCost", clampMinMaxCost);
    v("costEase", costEase);
    v("costCurve", costCurve);
    v("lerpCostCurve", lerpCostCurve);
    v("minCost", minCost);
    v("maxCost", maxCost);
  }

private:
  struct Progression {
    ProgressionType type;
    const std::string& formula;
    bool clamp;
    platform::Ease ease;
    const platform::AnimationCurve& curve;
    bool lerp;
    float min;
    float max;
  };
  Progression ValueProgression() const;
  Progression CostProgression() const;
  float Evaluate(const Progression& p, int atLevel) const;
  double EvaluateExpression(const std::string& formula, int atLevel) const;

  static void Resolve(IncrementalStat& stat, std::string_view resourceName);

  std::string _assetName;
  bool _resolved = false;
  std::vector<std::weak_ptr<IncrementalStat>> _statsUsed;
  mutable bool _cycleLogged = false;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<int> _onLevelUpdated;
};

}  // namespace framework::upgrades
