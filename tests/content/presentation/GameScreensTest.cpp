// The victory screen's rewarded offer as built from its designer data: the bonus and placement of
// "VictoryReward", the built-in ones with a log line when the asset is missing or out of range.
#include "content/presentation/GameScreens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/publisher/RewardedVideoButton.h"
#include "game/menus/MenuVictory.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

namespace {

// Builds the victory screen once per case from a fresh asset root and reads the result back from
// the finished object tree, so registration, data loading and label text are checked together.
class VictoryOfferContentTest : public testkit::EngineTest {
protected:
  void TearDown() override {
    // The asset root is static state that outlives the fixture. Without this reset, later tests in
    // the same process would look for their settings in this test's folders.
    platform::SettingsAssets::SetRoot(platform::SettingsAssets::DefaultRoot());
    EngineTest::TearDown();
  }
};

}  // namespace

TEST_F(VictoryOfferContentTest, TheOfferTakesItsBonusFromTheDesignerDataOrFallsBackWithALogLine) {
  struct Case {
    const char* name;
    const char* file;  // null: no asset
    int32_t bonus;
    const char* placement;
    const char* logged;  // null: nothing wrong to say
  };
  // Out-of-range bonuses are replaced by 50, not clamped to a limit. 2000000000 still fits an
  // int32_t, so that case exercises the range check and not a parse overflow.
  const Case cases[] = {
      {"set", R"({"rewardedBonus": 120, "rewardedPlacement": "EndBonus"})", 120, "EndBonus", nullptr},
      {"missing", nullptr, 50, "VictoryBonus", "\"VictoryReward\" is missing"},
      {"negative", R"({"rewardedBonus": -5})", 50, "VictoryBonus", "rewardedBonus"},
      {"huge", R"({"rewardedBonus": 2000000000})", 50, "VictoryBonus", "rewardedBonus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One folder per case keeps "missing" from finding the file that "set" wrote.
    const auto root = dataDir() / ("assets_" + std::string(c.name));
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // screen is built.
    if (c.file) std::ofstream(root / "VictoryReward.json") << c.file;
    platform::SettingsAssets::SetRoot(root);
    log().Clear();

    // Registration and build both follow SetRoot and Clear, so whichever of them reads the asset
    // sees this case's folder, and its log lines are kept for the checks below.
    content::presentation::RegisterGameScreenTemplates();
    std::unique_ptr<platform::SceneObject> screen = platform::ObjectTemplates::Build("MenuVictory");
    ASSERT_NE(screen, nullptr);
    auto* victory = screen->GetComponent<game::presentation::Menus::MenuVictory>();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->_rewardedBonus, c.bonus);
    auto* offer = victory->_rewardedButton.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_placementName, c.placement);
    const std::string label = "Watch an ad: +" + std::to_string(c.bonus);
    // Both states carry their own label, so each must show the bonus: "+120" for "set", "+50" for
    // the fallbacks.
    for (const char* state : {"Ready", "Fetching"}) {
      platform::SceneObject* text = offer->sceneObject().Find(std::string(state) + "/Label");
      ASSERT_NE(text, nullptr) << state;
      EXPECT_EQ(text->GetComponent<platform::Text>()->GetText(), label) << state;
    }
    if (c.logged) EXPECT_TRUE(log().Contains(c.logged)) << c.logged;
    else EXPECT_EQ(log().Count(platform::LogType::Warning) + log().Count(platform::LogType::Error), 0);
  }
}
