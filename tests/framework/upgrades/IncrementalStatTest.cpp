/*
 * Checks how a stat turns a level into a value and a cost, and how two button components follow
 * it. Either number comes from a formula, an ease or a curve; the level lives in the preferences,
 * and a formula may name other stats. IncrementalStatButton is given the money through Refresh,
 * compares it with the cost at the current level, and on a click spends that cost and raises the
 * level. ButtonTintChildren copies the button's state colour to the images below it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "framework/upgrades/ButtonTintChildren.h"
#include "framework/upgrades/IncrementalStat.h"
#include "framework/upgrades/IncrementalStatButton.h"
#include "platform/base/Preferences.h"
#include "platform/base/SettingsAssets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

using namespace framework::upgrades;

namespace {

class IncrementalStatTest : public testkit::EngineTest {
protected:
  // One string serves as preferences key, where the level is stored, and as asset name, by which
  // formulas refer to the stat. Stats within a test therefore need different strings.
  std::shared_ptr<IncrementalStat> Stat(const char* key) {
    auto stat = std::make_shared<IncrementalStat>();
    stat->prefsKey = key;
    stat->SetAssetName(key);
    return stat;
  }
};

}  // namespace

TEST_F(IncrementalStatTest, DefaultFormulasAreLevelSquaredAndCubedAndTheLevelIsKeptInPreferences) {
  auto stat = Stat("damage");
  EXPECT_EQ(stat->GetValueAtLevel(3), 9);
  EXPECT_EQ(stat->GetCostAtLevel(3), 27);
  EXPECT_EQ(stat->Level(), 1);
  stat->SetLevel(4);
  // The level is stored under the stat's key with a fixed prefix; changing the prefix would orphan
  // levels already saved.
  EXPECT_EQ(platform::Preferences::GetInt("Ambrel_damage"), 4);
  EXPECT_EQ(stat->Value(), 16);
  EXPECT_EQ(stat->GetValues().size(), 100u);
  // The tables start at level 1, so index 1 is level 2 and costs 2 cubed, 8.
  EXPECT_EQ(stat->GetCosts()[1], 8);
  // Lower case "level" works like the "Level" used in other formulas: 5 * 2 + 1 is 11.
  stat->valueFormula = "level * 2 + 1";
  EXPECT_EQ(stat->GetValueAtLevel(5), 11);
}

TEST_F(IncrementalStatTest, BadFormulasGiveZero) {
  auto stat = Stat("bad");
  // Unfinished text, a division by zero, an unknown name, a comma, nothing at all and a result
  // that is no real number each give 0 without a warning or error. A result too large for a float
  // is treated differently: it becomes infinite.
  for (const char* formula : {"Level +", "1/0", "Unknown * 2", "2,5", "", "sqrt(-1)"}) {
    stat->valueFormula = formula;
    EXPECT_EQ(stat->GetValueAtLevel(3), 0) << formula;
  }
  ExpectOnlyInfoLogs();
}

TEST_F(IncrementalStatTest, EaseModeGoesFromMinToMaxOverTheLevels) {
  auto stat = Stat("ease");
  stat->valueProgressionType = ProgressionType::Ease;
  stat->valueEase = platform::Ease::Linear;
  // Eleven levels make ten steps, so level 6 is (6 - 1) / (11 - 1), half of the default range from
  // 0 to 100. Levels past the maximum stay at the end value.
  stat->maxLevel = 11;
  EXPECT_FLOAT_EQ(stat->GetValueAtLevel(1), 0);
  EXPECT_FLOAT_EQ(stat->GetValueAtLevel(6), 50);
  EXPECT_FLOAT_EQ(stat->GetValueAtLevel(11), 100);
  EXPECT_FLOAT_EQ(stat->GetValueAtLevel(40), 100);
}

TEST_F(IncrementalStatTest, CurveModeMapsTheDefaultCurveOntoTheRange) {
  auto stat = Stat("curve");
  stat->costProgressionType = ProgressionType::Curve;
  stat->minCost = 10;
  stat->maxCost = 50;
  EXPECT_FLOAT_EQ(stat->GetCostAtLevel(1), 10);
  EXPECT_FLOAT_EQ(stat->GetCostAtLevel(100), 50);
  EXPECT_FLOAT_EQ(stat->GetCostAtLevel(250), 50);
  // Without the mapping the curve's own height is returned, 1 at its end, and minCost and maxCost
  // play no part.
  stat->lerpCostCurve = false;
  EXPECT_FLOAT_EQ(stat->GetCostAtLevel(100), 1);
}

TEST_F(IncrementalStatTest, UnknownProgressionLogsItsNameAndGivesZero) {
  auto stat = Stat("odd");
  // A number with no enumerator; the log then shows the bare number in place of a name.
  stat->valueProgressionType = static_cast<ProgressionType>(7);
  EXPECT_EQ(stat->GetValueAtLevel(2), 0);
  EXPECT_TRUE(log().Contains("7 not handled"));
}

TEST_F(IncrementalStatTest, LevelIsClampedToOneAndToMaxLevelOnlyWhenItHasOne) {
  auto stat = Stat("clamp");
  std::vector<int> announced;
  // Subscribers get the level after clamping, and also when it did not change: 0 and -5 both
  // announce 1.
  stat->OnLevelUpdated.Subscribe([&](int l) { announced.push_back(l); });
  stat->SetLevel(0);
  EXPECT_EQ(stat->Level(), 1);
  stat->SetLevel(-5);
  EXPECT_EQ(stat->Level(), 1);
  stat->SetLevel(500);  // formulas only: no maximum
  EXPECT_EQ(stat->Level(), 500);
  EXPECT_EQ(stat->Value(), 250000);
  // Switching the flag on announces nothing. The value is at once taken at level 100, 100 squared,
  // and the next SetLevel is what brings 500 down to 100.
  stat->clampMaxLevelForFormulas = true;
  EXPECT_EQ(stat->Value(), 10000);  // evaluated at maxLevel
  stat->SetLevel(500);
  EXPECT_EQ(stat->Level(), 100);
  EXPECT_EQ(announced, (std::vector<int>{1, 1, 500, 100}));
}

TEST_F(IncrementalStatTest, ContentUpdateCapsTheLevelAndBuildsTheTables) {
  auto stat = Stat("content");
  stat->valueProgressionType = ProgressionType::Ease;
  stat->SetLevel(50);
  // A single level leaves no range to spread an ease over, since maxLevel - 1 would be 0. The
  // update raises maxLevel to 2, yet the level is cut to the 1 given here.
  stat->maxLevel = 1;
  stat->UpdateContent();
  EXPECT_EQ(stat->Level(), 1);
  EXPECT_EQ(stat->maxLevel, 2);
  ASSERT_EQ(stat->valueByLevel.size(), 2u);
  EXPECT_EQ(stat->valueByLevel[1].level, 2);
  EXPECT_DOUBLE_EQ(stat->valueByLevel[1].value, 100);
  EXPECT_EQ(stat->costCurvePreview.Length(), 2);
}

TEST_F(IncrementalStatTest, AFormulaUsesAnotherStatAtThatStatsOwnLevel) {
  auto base = Stat("Power");
  base->SetLevel(3);
  auto derived = Stat("Damage");
  derived->valueFormula = "Power * 10 + Level";
  derived->SetStatsUsed({base});
  // Power counts at its own level 3, so 9, and only Level takes the argument: 9 * 10 + 2 is 92.
  EXPECT_EQ(derived->GetValueAtLevel(2), 92);
}

TEST_F(IncrementalStatTest, StatsNamingEachOtherEvaluateToZeroWithOneLogLine) {
  auto a = Stat("A");
  auto b = Stat("B");
  a->valueFormula = "B + 1";
  b->valueFormula = "A + 1";
  a->SetStatsUsed({b});
  b->SetStatsUsed({a});
  EXPECT_EQ(a->GetValueAtLevel(1), 0);
  // The second evaluation meets the same cycle but adds no log line, so a stat read every frame
  // can't flood the log.
  EXPECT_EQ(a->GetValueAtLevel(2), 0);
  EXPECT_EQ(log().Count(platform::LogType::Error), 1);
  EXPECT_TRUE(log().Contains("A -> B -> A"));
  b->valueFormula = "5";  // cycle broken: values come back
  // The zero is not remembered: once B is 5, A gives 5 + 1.
  EXPECT_EQ(a->GetValueAtLevel(1), 6);
}

TEST_F(IncrementalStatTest, LoadResolvesUsedStatsByResourceName) {
  auto power = std::make_shared<IncrementalStat>();
  power->prefsKey = "power";
  power->valueFormula = "Level * 3";
  platform::SettingsAssets::Register<IncrementalStat>("upgrades/Power", power);
  auto damage = std::make_shared<IncrementalStat>();
  damage->valueFormula = "Power + 1";
  // Stats are listed by resource path, while the formula uses the last part of it, "Power". Load
  // connects the two, so both must be registered before it is called.
  damage->statsUsedInFormulas = {"upgrades/Power"};
  platform::SettingsAssets::Register<IncrementalStat>("upgrades/Damage", damage);
  auto loaded = IncrementalStat::Load("upgrades/Damage");
  ASSERT_EQ(loaded, damage);
  EXPECT_EQ(loaded->AssetName(), "Damage");
  // Power is at level 1 and gives 3, plus 1 is 4.
  EXPECT_EQ(loaded->GetValueAtLevel(1), 4);
  EXPECT_EQ(IncrementalStat::Load("upgrades/None"), nullptr);
}

TEST_F(IncrementalStatTest, ButtonFollowsAffordabilityAndUpgradesOnClick) {
  auto stat = Stat("button");
  stat->SetLevel(3);  // cost 27
  auto& root = Create("Upgrade");
  // Kept inactive until the stat and the references are assigned, so that whatever the components
  // do on activation finds them in place.
  root.SetActive(false);
  auto& shown = root.CreateChild("Shown");
  auto& hidden = root.CreateChild("Hidden");
  auto& levelText = root.CreateChild("Level").AddComponent<platform::Text>();
  auto& costText = root.CreateChild("Cost").AddComponent<platform::Text>();
  auto& button = root.AddComponent<platform::Button>();
  auto& upgrade = root.AddComponent<IncrementalStatButton>();
  upgrade.stat = stat;
  upgrade.levelIndexText = &levelText;
  upgrade.costText = &costText;
  upgrade.activeWhenEnabled = {&shown};
  upgrade.activeWhenDisabled = {&hidden};
  root.SetActive(true);
  std::vector<float> spent;
  upgrade.OnUpgrade.Subscribe([&](float cost) { spent.push_back(cost); });

  // One short of the cost of 27, the closest whole amount that must still be refused.
  upgrade.Refresh(26);
  EXPECT_FALSE(button.Interactable());
  EXPECT_FALSE(shown.ActiveSelf());
  EXPECT_TRUE(hidden.ActiveSelf());
  EXPECT_EQ(levelText.GetText(), "3");
  EXPECT_EQ(costText.GetText(), "27");
  // Set by hand against the current state; it would be switched off again if the second Refresh
  // re-applied an unchanged state.
  shown.SetActive(true);
  upgrade.Refresh(26);  // same state: nothing re-applied
  EXPECT_TRUE(shown.ActiveSelf());
  shown.SetActive(false);

  upgrade.Refresh(100);
  EXPECT_TRUE(button.Interactable());
  EXPECT_TRUE(shown.ActiveSelf());
  EXPECT_FALSE(hidden.ActiveSelf());
  // The click pays the cost of the level being left, 27, which leaves 73. Level 4 costs 64, so the
  // button stays usable without another Refresh.
  button.onClick.Invoke();
  EXPECT_EQ(spent, std::vector<float>{27});
  EXPECT_EQ(stat->Level(), 4);
  EXPECT_FLOAT_EQ(upgrade.Money(), 73);
  EXPECT_EQ(costText.GetText(), "64");
  EXPECT_TRUE(button.Interactable());
  button.onClick.Invoke();  // 64 more: 9 left, level 5 costs 125
  EXPECT_EQ(spent, (std::vector<float>{27, 64}));
  EXPECT_FALSE(button.Interactable());
  // Invoking the click directly changes nothing while the button is not interactable, so the level
  // stays 5.
  button.onClick.Invoke();
  EXPECT_EQ(stat->Level(), 5);
}

// 10 ^ 39 is beyond the float range: the cost is infinite, not 0, so no money pays for it.
TEST_F(IncrementalStatTest, ACostBeyondTheFloatRangeIsNeverAffordable) {
  auto stat = Stat("overflow");
  stat->costFormula = "10 ^ Level";
  // The largest float is about 3.4e38, so 38 is the last exponent that still gives a finite cost.
  EXPECT_FLOAT_EQ(stat->GetCostAtLevel(38), 1e38f);
  EXPECT_EQ(stat->GetCostAtLevel(39), std::numeric_limits<float>::infinity());
  stat->costFormula = "-(10 ^ Level)";
  EXPECT_EQ(stat->GetCostAtLevel(39), -std::numeric_limits<float>::infinity());
  stat->costFormula = "10 ^ Level";
  stat->clampMinMaxCost = true;
  EXPECT_EQ(stat->GetCostAtLevel(39), 100);  // the designer's clamp still holds
  stat->clampMinMaxCost = false;

  stat->SetLevel(39);
  auto& root = Create("Upgrade");
  root.SetActive(false);
  auto& costText = root.CreateChild("Cost").AddComponent<platform::Text>();
  auto& button = root.AddComponent<platform::Button>();
  auto& upgrade = root.AddComponent<IncrementalStatButton>();
  upgrade.stat = stat;
  upgrade.costText = &costText;
  root.SetActive(true);
  std::vector<float> spent;
  upgrade.OnUpgrade.Subscribe([&](float cost) { spent.push_back(cost); });
  // Even the largest finite amount is below infinity, so no special case is needed to refuse it.
  upgrade.Refresh(std::numeric_limits<float>::max());
  EXPECT_FALSE(button.Interactable());
  EXPECT_EQ(costText.GetText(), "\u221E");
  button.onClick.Invoke();
  EXPECT_TRUE(spent.empty());
  EXPECT_EQ(stat->Level(), 39);

  stat->costFormula = "2 ^ 70";  // past the 64-bit range: every digit shown
  // The button was unaffordable before and still is, yet the text changes: the cost is written on
  // each Refresh, apart from the state check that guards the objects.
  upgrade.Refresh(0);
  EXPECT_EQ(costText.GetText(), "1180591620717411303424");
  ExpectOnlyInfoLogs();
}

TEST_F(IncrementalStatTest, ButtonTintChildrenFollowsTheInteractableState) {
  auto& root = Create("Button");
  root.AddComponent<platform::Image>();
  auto& button = root.AddComponent<platform::Button>();
  button.normalColor = {1, 1, 1, 0.9f};
  button.disabledColor = {0.2f, 0.3f, 0.4f, 0.5f};
  auto& child = root.CreateChild("Icon").AddComponent<platform::Image>();
  // Pure red, so that a copied green or blue would show: under the default alphaOnly the green
  // must remain 0 although the disabled colour has 0.3.
  child.SetColor({1, 0, 0, 1});
  auto& skipped = root.CreateChild("Skipped").AddComponent<platform::Image>();
  auto& hiddenObject = root.CreateChild("Hidden");
  auto& hidden = hiddenObject.AddComponent<platform::Image>();
  // Inactive children are tinted too, so they have the right look when they are shown later.
  hiddenObject.SetActive(false);
  auto& tint = root.AddComponent<ButtonTintChildren>();
  tint.ignored = {&skipped};
  Step();
  EXPECT_FLOAT_EQ(child.GetColor().a, 0.9f);
  EXPECT_FLOAT_EQ(child.GetColor().r, 1);
  EXPECT_FLOAT_EQ(hidden.GetColor().a, 0.9f);
  button.SetInteractable(false);
  Step();
  EXPECT_FLOAT_EQ(child.GetColor().a, 0.5f);
  EXPECT_FLOAT_EQ(child.GetColor().g, 0);
  EXPECT_FLOAT_EQ(skipped.GetColor().a, 1);
  // The button's own image is left out; only images below it are tinted.
  EXPECT_FLOAT_EQ(root.GetComponent<platform::Image>()->GetColor().a, 1);
  tint.alphaOnly = false;
  // Applies the colours at once, with no frame step, and now copies all four channels.
  tint.UpdateChildren();
  EXPECT_EQ(child.GetColor(), button.disabledColor);
}
