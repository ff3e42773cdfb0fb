// Whole headless runs of the game through the executable's code: the summary line, a scripted
// game in world coordinates (start, buy, merge, equip, aim) that ends in a win or a defeat, and
// the same run twice giving the same result and state hash (another seed, another hash).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/app/Datastore.h"
#include "game/core/PlayerStats.h"
#include "platform/core/StaticResets.h"
#include "testkit/EngineTest.h"

namespace {

// Tap to start, buy two weapons, merge them, drop the merged weapon on the gunner, then buy
// ammunition and a magazine, and sweep the aim over the spawn area until the end.
constexpr const char* kPlayScript = R"(# start
0.5 tap 270 900
# buy two weapons (shop column 0) and merge them on the board
1.0 tapw 0 -1
1.5 tapw 0 -1
2.0 downw 0 1
2.2 movew 0 0.5
2.4 movew 0 0
2.6 up
# drag the merged weapon up onto the gunner
3.5 downw 0 0
3.7 move 200 300
3.9 move 250 450
4.1 move 270 600
4.8 up
# ammunition and a magazine
5.5 tapw 1 -1
6.0 tapw 2 -1
# aim: sweep left and right over the spawn area
8.0 down 270 800
9.0 move 170 800
11.0 move 370 800
13.0 move 170 800
15.0 move 370 800
17.0 move 270 800
17.5 up
)";

class GameRunTest : public testkit::EngineTest {
protected:
  // Runs the game; `money` seeds the player record a returning player would have.
  nlohmann::json Run(const std::vector<std::string>& extra, int money = -1, const app::ContentInstaller& install = &app::InstallGame) {
    if (_runs > 0) FreshProcess();
    const auto data = dataDir() / ("run" + std::to_string(_runs++));
    std::filesystem::create_directories(data);
    if (money >= 0) std::ofstream(data / "PlayerSave.save") << "{\"Money\":" << money << "}";
    std::vector<std::string> arguments{"--headless", "--data-dir", data.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
    lastSave = (std::stringstream() << std::ifstream(data / "PlayerSave.save").rdbuf()).str();
    lastAnalytics.clear();
    std::ifstream lines(data / "analytics.jsonl");
    for (std::string line; std::getline(lines, line);) {
      auto event = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(event.is_object() && event.contains("name")) << line;
      if (event.is_object()) lastAnalytics.push_back(event.value("name", ""));
    }
    return nlohmann::json::parse(out.str(), nullptr, false);
  }
  std::string Script(const char* text) {
    const auto file = dataDir() / ("script" + std::to_string(_runs) + ".txt");
    std::ofstream(file) << text;
    return file.string();
  }
  std::string lastSave;
  std::vector<std::string> lastAnalytics;  // the "name" of each line of analytics.jsonl

private:
  // Each run of the executable is a new process: nothing static survives it.
  static void FreshProcess() {
    platform::StaticResets::RunAll();
  }
  int _runs = 0;
};

}  // namespace

TEST_F(GameRunTest, AnIdlePlayerLosesTheFirstLevelAndTheSummarySaysSo) {
  const auto summary = Run({"--seed", "1", "--seconds", "60", "--input", Script("0.5 tap 270 900\n")});
  ASSERT_TRUE(summary.is_object());
  for (const char* key : {"levelsWon", "defeats", "level", "result", "money", "kills", "gameSeconds"})
    EXPECT_TRUE(summary.contains(key)) << key;
  EXPECT_EQ(summary["result"], "defeat");
  EXPECT_EQ(summary["defeats"], 1);
  EXPECT_EQ(summary["levelsWon"], 0);
  EXPECT_EQ(summary["level"], 1);
  EXPECT_EQ(summary["gameSeconds"], 60.0);
  EXPECT_EQ(summary["money"], 10 * summary["kills"].get<int>());  // normal zombies pay 10
}

TEST_F(GameRunTest, AScriptedGameBuysMergesEquipsAimsAndEndsInAWinOrADefeat) {
  int weaponLevel = 0;
  const auto install = [&](app::AppContext& context) {
    app::InstallGame(context);
    context.onSummary.Subscribe([&](nlohmann::ordered_json&) {
      if (auto* stats = game::core::PlayerStats::Instance()) weaponLevel = stats->weaponCurrentLevel();
    });
  };
  const auto summary = Run({"--seed", "3", "--seconds", "120", "--input", Script(kPlayScript)}, 100, install);
  ASSERT_TRUE(summary.is_object());
  EXPECT_TRUE(summary["result"] == "win" || summary["result"] == "defeat") << summary.dump();
  EXPECT_EQ(weaponLevel, 2);  // two level-1 weapons merged and equipped
  // At least 10 + 15 went on the weapons; every kill paid into the money.
  EXPECT_LE(summary["money"].get<int>(), 100 - 25 + 30 * summary["kills"].get<int>());
  EXPECT_NE(lastSave.find("\"GunLevel\":2"), std::string::npos) << lastSave;
}

TEST_F(GameRunTest, TheSameSeedAndScriptGiveTheSameRun) {
  const std::string script = Script(kPlayScript);
  const auto first = Run({"--seed", "7", "--seconds", "40", "--input", script}, 100);
  const auto second = Run({"--seed", "7", "--seconds", "40", "--input", script}, 100);
  EXPECT_EQ(first, second);
  EXPECT_GT(first["kills"].get<int>() + first["defeats"].get<int>(), 0);
  ASSERT_TRUE(first.contains("stateHash"));
  EXPECT_EQ(first["stateHash"].get<std::string>().size(), 16u);

  const auto otherSeed = Run({"--seed", "8", "--seconds", "40", "--input", script}, 100);
  EXPECT_NE(otherSeed["stateHash"], first["stateHash"]) << "another seed, another run";
}

// The executable seeds the identifier source from the system: two runs with one seed make
// different datastore identifiers, and making them leaves the game itself unchanged.
TEST_F(GameRunTest, EachRunMakesNewIdentifiersWithoutChangingTheGame) {
  std::vector<std::string> ids;
  const auto install = [&](app::AppContext& context) {
    app::InstallGame(context);
    ids.push_back(framework::app::Element().guid);
  };
  const std::string script = Script(kPlayScript);
  const auto first = Run({"--seed", "7", "--seconds", "20", "--input", script}, 100, install);
  const auto second = Run({"--seed", "7", "--seconds", "20", "--input", script}, 100, install);
  const auto plain = Run({"--seed", "7", "--seconds", "20", "--input", script}, 100);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first["stateHash"], plain["stateHash"]);
}

TEST_F(GameRunTest, TheBotWinsTheFirstLevelFromAFreshStartAndTheWinIsSaved) {
  const auto summary = Run({"--bot", "--seed", "1", "--seconds", "120"});
  ASSERT_TRUE(summary.is_object());
  EXPECT_GE(summary["levelsWon"].get<int>(), 1) << summary.dump();
  EXPECT_GT(summary["bot"]["buys"].get<int>(), 0) << summary.dump();
  EXPECT_GT(summary["bot"]["aims"].get<int>(), 0) << summary.dump();
  const auto save = nlohmann::json::parse(lastSave, nullptr, false);
  ASSERT_TRUE(save.is_object()) << lastSave;
  EXPECT_EQ(save["LevelToLoad"], summary["levelsWon"]) << lastSave;

  // The level progression as the publisher reads it back: the first level started, then won.
  ASSERT_GE(lastAnalytics.size(), 2u);
  const auto at = [&](const std::string& name) {
    return std::find(lastAnalytics.begin(), lastAnalytics.end(), name) - lastAnalytics.begin();
  };
  const auto success = std::find_if(lastAnalytics.begin(), lastAnalytics.end(), [](const std::string& n) {
    return n.starts_with("customProgression:success:0001:0001:");
  });
  ASSERT_NE(success, lastAnalytics.end());
  EXPECT_LT(at("customProgression:start:0001:0001"), success - lastAnalytics.begin());
  EXPECT_LT(at("customProgression:start:0002:0002"), static_cast<long>(lastAnalytics.size()));
}

TEST_F(GameRunTest, AnIdlePlayersDefeatIsReportedAsAFail) {
  Run({"--seed", "1", "--seconds", "60", "--input", Script("3 tap 270 900\n")});
  EXPECT_NE(std::find(lastAnalytics.begin(), lastAnalytics.end(), "customProgression:start:0001:0001"),
            lastAnalytics.end());
  EXPECT_TRUE(std::any_of(lastAnalytics.begin(), lastAnalytics.end(), [](const std::string& n) {
    return n.starts_with("customProgression:fail:0001:0001:");
  })) << ::testing::PrintToString(lastAnalytics);
}

TEST_F(GameRunTest, TheBotAndAnInputScriptCannotBothPlay) {
  const app::ParsedOptions parsed = app::AppOptions::Parse({"--bot", "--input", Script("0 tap 1 1\n")});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 2);
}
