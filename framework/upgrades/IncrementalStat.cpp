/*
 * Turns a level into a value or a cost and keeps per-level tables of both. The two quantities
 * share one path: a Progression bundles the settings of one side and Evaluate picks the curve,
 * ease or formula branch. A formula may read other stats, which evaluates them recursively, so all
 * evaluations share one static stack that detects cycles. Load resolves the used stats before it
 * rebuilds the tables, because the table entries already depend on them.
 */
#include "framework/upgrades/IncrementalStat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/base/Preferences.h"
#include "platform/base/SettingsAssets.h"

namespace framework::upgrades {
namespace {

// The stats whose formulas are being evaluated, outermost first (main thread only).
struct EvaluationStack {
  std::vector<const IncrementalStat*> stats;
  // Stays set from the moment a cycle is found until the outermost evaluation ends, so each
  // formula in between gives 0.
  bool cycle = false;
  std::string cyclePath;
};

EvaluationStack& Stack() {
  static EvaluationStack stack;
  return stack;
}

std::string ProgressionTypeName(ProgressionType type) {
  switch (type) {
    case ProgressionType::Formula: return "Formula";
    case ProgressionType::Ease: return "Ease";
    case ProgressionType::Curve: return "Curve";
  }
  // Reached only by a number outside the enum, which is printed as it is: 7 gives "7".
  return fmt::format("{}", static_cast<int32_t>(type));
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

std::vector<platform::Keyframe> IncrementalStat::keyframes() {
  return {platform::Keyframe{0, 0, 0, 0}, platform::Keyframe{1, 1, 0, 0}};
}

// The curves get their keys before UpdateContent runs, since the tables it builds may read them.
IncrementalStat::IncrementalStat() : valueCurve(keyframes()), costCurve(keyframes()) { UpdateContent(); }

void IncrementalStat::Resolve(IncrementalStat& stat, std::string_view resourceName) {
  if (stat._resolved) return;
  // Marked before the used stats are visited: when two stats name each other, the second visit
  // returns at once instead of recursing forever.
  stat._resolved = true;
  stat.SetAssetName(std::filesystem::path(std::string(resourceName)).filename().string());
  std::vector<std::weak_ptr<IncrementalStat>> used;
  for (const std::string& name : stat.statsUsedInFormulas) {
    auto other = platform::SettingsAssets::Load<IncrementalStat>(name);
    if (!other) {
      platform::Log::Warning("[IncrementalStat] " + stat.AssetName() + ": no stat named " + name);
      continue;
    }
    Resolve(*other, name);
    other->UpdateContent();
    used.push_back(other);
  }
  stat._statsUsed = std::move(used);
}

void IncrementalStat::SetStatsUsed(const std::vector<std::shared_ptr<IncrementalStat>>& stats) {
  _statsUsed.assign(stats.begin(), stats.end());
}

std::vector<std::shared_ptr<IncrementalStat>> IncrementalStat::StatsUsed() const {
  std::vector<std::shared_ptr<IncrementalStat>> stats;
  for (const auto& weak : _statsUsed)
    if (auto stat = weak.lock()) stats.push_back(std::move(stat));
  return stats;
}

std::shared_ptr<IncrementalStat> IncrementalStat::Load(std::string_view resourceName) {
  auto stat = platform::SettingsAssets::Load<IncrementalStat>(resourceName);
  if (!stat) return nullptr;
  Resolve(*stat, resourceName);
  // Runs on every Load, not just the first, so the tables follow the current levels of the stats
  // used.
  stat->UpdateContent();
  return stat;
}

int IncrementalStat::Level() const {
  return saveLevelInPrefs ? platform::Preferences::GetInt(PrefsFullKey(), 1) : level;
}

void IncrementalStat::SetLevel(int value) {
  // The lower bound applies always, the upper one only when HasMaxLevel holds. With maxLevel 100,
  // 0 becomes 1 and 130 becomes 100; with two formulas and no clamp flag, 130 stays. The bounded
  // value is what gets stored and raised.
  if (value <= 0) value = 1;
  else if (HasMaxLevel()) value = std::min(value, maxLevel);
  level = value;
  if (saveLevelInPrefs) platform::Preferences::SetInt(PrefsFullKey(), value);
  _onLevelUpdated.Raise(value);
}

int IncrementalStat::SavedLevel() const { return platform::Preferences::GetInt(PrefsFullKey(), 1); }
void IncrementalStat::SetSavedLevel(int value) { platform::Preferences::SetInt(PrefsFullKey(), value); }

// The level is uncapped only when both progressions are formulas and the clamp flag is off; an
// ease or a curve works on a ratio that needs an end.
bool IncrementalStat::HasMaxLevel() const {
  return clampMaxLevelForFormulas || valueProgressionType != ProgressionType::Formula ||
         costProgressionType != ProgressionType::Formula;
}

bool IncrementalStat::UsingFormulas() const {
  return valueProgressionType == ProgressionType::Formula || costProgressionType == ProgressionType::Formula;
}
bool IncrementalStat::NeedsMaxLevel() const {
  return valueProgressionType != ProgressionType::Formula || costProgressionType != ProgressionType::Formula;
}

static bool NeedsMinMax(ProgressionType type, bool lerp, bool clamp) {
  switch (type) {
    case ProgressionType::Curve: return lerp;
    case ProgressionType::Ease: return true;
    case ProgressionType::Formula: return clamp;
  }
  return false;
}
bool IncrementalStat::NeedsMinMaxValue() const {
  return NeedsMinMax(valueProgressionType, lerpValueCurve, clampMinMaxValue);
}
bool IncrementalStat::NeedsMinMaxCost() const { return NeedsMinMax(costProgressionType, lerpCostCurve, clampMinMaxCost); }

float IncrementalStat::GetLevelRatio(int atLevel) const {
  // Handled apart because maxLevel 1 would divide by zero below. Otherwise level 1 maps to 0 and
  // maxLevel to 1: with maxLevel 100, level 50 gives 49 / 99, about 0.495.
  if (maxLevel <= 1) return atLevel >= 1 ? 1.0f : 0.0f;
  const float r = static_cast<float>(atLevel - 1) / static_cast<float>(maxLevel - 1);
  return std::clamp(r, 0.0f, 1.0f);
}

// The result refers to this stat's formula and curve rather than copying them, so it must not
// outlive the stat.
IncrementalStat::Progression IncrementalStat::ValueProgression() const {
  return {valueProgressionType, valueFormula, clampMinMaxValue, valueEase, valueCurve, lerpValueCurve, minValue, maxValue};
}
IncrementalStat::Progression IncrementalStat::CostProgression() const {
  return {costProgressionType, costFormula, clampMinMaxCost, costEase, costCurve, lerpCostCurve, minCost, maxCost};
}

float IncrementalStat::GetValueAtLevel(int atLevel) const { return Evaluate(ValueProgression(), atLevel); }
float IncrementalStat::GetCostAtLevel(int atLevel) const { return Evaluate(CostProgression(), atLevel); }

namespace {

// A double beyond the float range becomes an infinity of its sign (an overflow, not a failure).
float ToFloat(double value) {
  // The range is tested before the cast because converting a double that float cannot represent is
  // undefined. NaN fails both comparisons and passes through as NaN.
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

float IncrementalStat::Evaluate(const Progression& p, int atLevel) const {
  switch (p.type) {
    case ProgressionType::Curve: {
      const float a = p.curve.Evaluate(GetLevelRatio(atLevel));
      // With min 10, max 50 and a curve result of 0.25, the lerped result is 10 + 40 * 0.25 = 20;
      // without lerp it is the plain 0.25.
      return p.lerp ? Lerp(p.min, p.max, a) : a;
    }
    case ProgressionType::Ease:
      return Lerp(p.min, p.max, platform::Evaluate(p.ease, GetLevelRatio(atLevel)));
    case ProgressionType::Formula: {
      if (clampMaxLevelForFormulas) atLevel = std::min(atLevel, maxLevel);
      float v = ToFloat(EvaluateExpression(p.formula, atLevel));
      // The bounds are put in order first, since std::clamp is undefined when the lower one
      // exceeds the upper. "Level ^ 2" at level 12 gives 144, which bounds of 0 and 100 turn into
      // 100.
      if (p.clamp) v = std::clamp(v, std::min(p.min, p.max), std::max(p.min, p.max));
      return v;
    }
  }
  platform::Log::Error(ProgressionTypeName(p.type) + " not handled");
  return 0;
}

double IncrementalStat::EvaluateExpression(const std::string& formula, int atLevel) const {
  EvaluationStack& stack = Stack();
  // Must be read before the push, which would make the stack non-empty for the first caller too.
  const bool outermost = stack.stats.empty();
  stack.stats.push_back(this);

  double result = 0;
  platform::Expression expression;
  if (expression.SetFormula(formula)) {
    const std::vector<std::string> names = expression.Parameters();
    // The binary search relies on Parameters() returning the names in sorted order.
    auto uses = [&](std::string_view name) { return std::binary_search(names.begin(), names.end(), name); };
    if (uses("Level")) expression.SetParameter("Level", atLevel);
    if (uses("level")) expression.SetParameter("level", atLevel);
    for (const auto& weak : _statsUsed) {
      const std::shared_ptr<IncrementalStat> stat = weak.lock();
      if (!stat || stack.cycle) continue;
      if (!uses(stat->AssetName())) continue;
      // A stat already on the stack is waiting for this very result. If a uses b and b uses a,
      // evaluating a puts a and b on the stack, b then finds a, and the path reads "a -> b -> a".
      if (std::find(stack.stats.begin(), stack.stats.end(), stat.get()) != stack.stats.end()) {
        stack.cycle = true;
        for (const IncrementalStat* s : stack.stats) stack.cyclePath += s->AssetName() + " -> ";
        stack.cyclePath += stat->AssetName();
        break;
      }
      // The other stat contributes its value at its own current level, not at atLevel. This call
      // comes back into EvaluateExpression when that value is a formula too, which is how the
      // stack grows.
      expression.SetParameter(stat->AssetName(), stat->GetValueAtLevel(stat->Level()));
    }
    if (!stack.cycle) {
      // A missing value or NaN leaves the result at 0, while an infinity is kept.
      if (std::optional<double> value = expression.Evaluate(); value && !std::isnan(*value)) result = *value;
    }
  }

  stack.stats.pop_back();
  if (stack.cycle) result = 0;
  // Only the outermost call logs and clears the flag. If c is "a + 5" and a and b form a cycle,
  // clearing it earlier would let c evaluate to 5 from a's 0; with the flag still set, c gives 0
  // as well.
  if (outermost && stack.cycle) {
    if (!_cycleLogged) {
      _cycleLogged = true;
      platform::Log::Error("[IncrementalStat] Stats name each other in their formulas (" + stack.cyclePath +
                           "): " + _assetName + " evaluates to 0");
    }
    stack.cycle = false;
    stack.cyclePath.clear();
  }
  return result;
}

std::vector<float> IncrementalStat::GetValues() const {
  // A negative maxLevel would turn into a huge size_t, so it counts as 0 and gives an empty list.
  std::vector<float> values(static_cast<size_t>(std::max(maxLevel, 0)));
  for (size_t i = 0; i < values.size(); ++i) values[i] = GetValueAtLevel(static_cast<int>(i) + 1);
  return values;
}

std::vector<float> IncrementalStat::GetCosts() const {
  std::vector<float> costs(static_cast<size_t>(std::max(maxLevel, 0)));
  for (size_t i = 0; i < costs.size(); ++i) costs[i] = GetCostAtLevel(static_cast<int>(i) + 1);
  return costs;
}

void IncrementalStat::UpdateContent() {
  // Going through SetLevel also saves the capped level and tells the subscribers.
  if (HasMaxLevel() && Level() > maxLevel) SetLevel(maxLevel);
  // With at least 2 levels the level ratio has a span to divide by.
  if (maxLevel <= 1) maxLevel = 2;
  if (maxLevel > kMaxLevelLimit) {
    platform::Log::Warningf("[IncrementalStat] {}: maxLevel {} is above {}, using {}", _assetName, maxLevel,
                            kMaxLevelLimit, kMaxLevelLimit);
    maxLevel = kMaxLevelLimit;
  }
  valueByLevel.clear();
  costByLevel.clear();
  valueCurvePreview = platform::AnimationCurve();
  costCurvePreview = platform::AnimationCurve();
  for (int i = 0; i < maxLevel; ++i) {
    const float value = GetValueAtLevel(i + 1);
    const float cost = GetCostAtLevel(i + 1);
    valueByLevel.push_back({i + 1, value});
    costByLevel.push_back({i + 1, cost});
    valueCurvePreview.AddKey(static_cast<float>(i + 1), value);
    costCurvePreview.AddKey(static_cast<float>(i + 1), cost);
  }
}

}  // namespace framework::upgrades
