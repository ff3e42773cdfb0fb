// Whole headless runs of the game through the executable's code: the summary line, a scripted
// game in world coordinates (start, buy, merge, equip, aim) that ends in a win or a defeat, and
// the same run twice giving the same result and state hash (another seed, another hash).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/app/Datastore.h"
#include "game/core/PlayerStats.h"
#include "platform/core/StaticResets.h"
#include "platform/base/FileLayer.h"
#include "testkit/EngineTest.h"
#include "testkit/FullDiskLayer.h"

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

// The disk fills up in the middle of play: the record on disk stays a whole record, the analytics
// file holds whole lines only, and the game plays on to the end of the run.
TEST_F(GameRunTest, AFullDiskKeepsTheRecordWholeTheAnalyticsLinesWholeAndTheGameRunning) {
  const std::vector<std::string> arguments{"--bot", "--seed", "3", "--seconds", "90"};
  testkit::FullDiskLayer roomy(std::size_t{1} << 30);
  platform::FileLayer::Install(&roomy);
  const nlohmann::json free = Run(arguments, 40);  // a returning player's record
  platform::FileLayer::Install(nullptr);
  const std::size_t written = roomy.Used();
  ASSERT_GT(written, 0u);
  ASSERT_GE(lastAnalytics.size(), 2u);

  testkit::FullDiskLayer full(written / 2);  // fills in the middle of the run
  platform::FileLayer::Install(&full);
  const nlohmann::json summary = Run(arguments, 40);
  platform::FileLayer::Install(nullptr);
  EXPECT_GT(full.Refused(), 0) << "the disk never filled";
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["frames"], free["frames"]) << "the game stopped early";
  EXPECT_GE(summary["kills"].get<int>(), 1);
  const auto record = nlohmann::json::parse(lastSave, nullptr, false);
  ASSERT_TRUE(record.is_object()) << lastSave;
  EXPECT_TRUE(record.contains("Money") && record["Money"].is_number()) << lastSave;
  EXPECT_FALSE(lastAnalytics.empty()) << "nothing was written before the disk filled";
  EXPECT_LT(lastAnalytics.size(), std::size_t{1} << 20);
}

// A copy of the shipped designer data with one file replaced.
std::string AssetsWith(const std::filesystem::path& folder, const std::map<std::string, std::string>& files) {
  std::filesystem::remove_all(folder);
  std::filesystem::copy(std::filesystem::path(GUNNER_SOURCE_DIR) / "assets", folder,
                        std::filesystem::copy_options::recursive);
  for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::trunc) << text;
  return folder.string();
}

// Designer data that would change the game without a word is named, defaulted where the game
// would break, and counted in the summary line.
TEST_F(GameRunTest, BrokenDesignerDataIsNamedDefaultedAndCounted) {
  const std::string zeroPlan =
      R"({"wavesCount": 3, "enemyCountInOneSpawn": 1, "enemyPerWave": [0, 0, 0], "enemyTypePerWave": [)"
      R"({"types": [0], "countPerType": [3]}, {"types": [0], "countPerType": [3]}, {"types": [0], "countPerType": [3]}]})";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> arguments;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"an empty SaveMaster file", {{"SaveMaster.json", ""}}, {"--seconds", "2"},
       "Settings asset SaveMaster: cannot be used; the built-in defaults are used"},
      {"SaveMaster without a record", {{"SaveMaster.json", "{}"}}, {"--seconds", "2"},
       "playerSave.saveConfig.fileName is empty; using the default \"PlayerSave\""},
      {"an empty file name",
       {{"SaveMaster.json", R"({"playerSave":{"saveConfig":{"directoryMode":0,"directory":"","fileName":"","fileExtension":"save"}}})"}},
       {"--seconds", "2"}, "playerSave.saveConfig.fileName is empty"},
      {"empty stat tables",
       {{"PlayerStatsConfig.json", R"({"reloadTimeLevels": [], "rateTimeLevels": [], "damageValueLevels": [], "timeToReload": 2})"}},
       {"--bot", "--seed", "1", "--seconds", "60"}, "damageValueLevels is empty; using the default list"},
      {"no zombie in any wave",
       {{"WavePlan_0.json", zeroPlan}, {"WavePlan_1.json", zeroPlan}, {"WavePlan_2.json", zeroPlan}},
       {"--input", "", "--seconds", "20"}, "enemyPerWave has no zombie in any of the plan's waves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    for (std::string& a : arguments)
      if (a.empty()) a = Script("0.5 tap 270 900\n");  // starts the level, then plays nothing
    arguments.insert(arguments.end(), {"--assets", AssetsWith(dataDir() / "assets", c.files)});
    log().Clear();
    const nlohmann::json summary = Run(arguments, 40);  // a returning player with 40 coins
    ASSERT_TRUE(summary.is_object());
    EXPECT_GE(summary.value("assetErrors", 0), 1) << summary.dump();
    EXPECT_TRUE(log().Contains(c.logged)) << c.name;
    const std::string name = c.name;
    if (name == "an empty SaveMaster file" || name == "SaveMaster without a record" || name == "an empty file name") {
      EXPECT_EQ(summary["money"], 40) << "the returning player's record was not the one loaded";
      EXPECT_NE(lastSave.find("\"SessionCount\":1"), std::string::npos) << lastSave;
    }
    if (name == "empty stat tables") {
      EXPECT_GE(summary["kills"].get<int>(), 3) << summary.dump();
    }
    if (name == "no zombie in any wave") {
      EXPECT_EQ(summary["levelsWon"], 0) << "a level won in 20 s: " << summary.dump();
    }
  }
  // The shipped data: no asset error, and the summary does not mention any.
  const nlohmann::json clean =
      Run({"--seconds", "1", "--assets", (std::filesystem::path(GUNNER_SOURCE_DIR) / "assets").string()});
  EXPECT_FALSE(clean.contains("assetErrors")) << clean.dump();
}

// Without its designer data the run plays nothing: one line names the missing file and where it
// was looked for, and the exit status says the run failed.
TEST_F(GameRunTest, ARunThatCannotLoadItsLevelSaysWhichFileIsMissingAndFails) {
  const auto empty = dataDir() / "empty-assets";
  std::filesystem::create_directories(empty);
  const app::ParsedOptions parsed = app::AppOptions::Parse(
      {"--headless", "--data-dir", (dataDir() / "data").string(), "--assets", empty.string(), "--seconds", "5"});
  ASSERT_TRUE(parsed.options);
  std::ostringstream out, err;
  EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 1);
  const std::string expected = "gunner: No level to load: the settings asset \"QuorvelFrameworkSettings\" is missing "
                               "(looked for " + (empty / "QuorvelFrameworkSettings.json").string() + ")\n";
  EXPECT_EQ(err.str(), expected);

  // A level sequence that is not there is named the same way.
  platform::StaticResets::RunAll();
  const std::string assets = AssetsWith(dataDir() / "assets", {{"SceneSettings.json", R"({"_levelSequence": "Nowhere"})"}});
  const app::ParsedOptions second = app::AppOptions::Parse(
      {"--headless", "--data-dir", (dataDir() / "data2").string(), "--assets", assets, "--seconds", "5"});
  std::ostringstream out2, err2;
  EXPECT_EQ(app::AppMain(*second.options, &app::InstallGame, out2, err2), 1);
  EXPECT_NE(err2.str().find("the level sequence asset \"Nowhere\" is missing (looked for " + assets + "/Nowhere.json)"),
            std::string::npos)
      << err2.str();
}

// A FIFO in the analytics file's place never holds the game: the run plays to its end, the FIFO
// gets nothing and the refusal is logged once.
TEST_F(GameRunTest, AFifoInPlaceOfTheAnalyticsFileNeitherBlocksNorGetsALine) {
  const auto data = dataDir() / "fifo";
  std::filesystem::create_directories(data);
  ASSERT_EQ(::mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
  const app::ParsedOptions parsed = app::AppOptions::Parse(
      {"--headless", "--data-dir", data.string(), "--seconds", "8", "--input", Script("3 tap 270 900\n")});
  ASSERT_TRUE(parsed.options);
  std::ostringstream out, err;
  log().Clear();
  EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str(), nullptr, false)["frames"], 480);
  EXPECT_TRUE(log().Contains("it is a FIFO, not a file inside the data folder; analytics are off for this run"));
  const int reader = ::open((data / "analytics.jsonl").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
}

// --soak N plays N levels, with a time limit of its own when --seconds is not given; a soak whose
// time runs out first says so and fails.
TEST_F(GameRunTest, ASoakPlaysItsLevelsOrSaysItStoppedShort) {
  // Fifteen levels take more than the ten minutes of game time a plain bot run has.
  const nlohmann::json full = Run({"--bot", "--seed", "1", "--soak", "15"});
  ASSERT_TRUE(full.is_object());
  EXPECT_EQ(full["soak"]["levels"], 15) << full.dump();
  EXPECT_EQ(full["soak"]["levelsAsked"], 15);
  EXPECT_FALSE(full["soak"].contains("stoppedShort"));
  EXPECT_GT(full["gameSeconds"].get<double>(), 600) << "the case needs a soak longer than ten minutes";

  platform::StaticResets::RunAll();
  const app::ParsedOptions parsed = app::AppOptions::Parse({"--headless", "--data-dir", (dataDir() / "short").string(),
                                                            "--bot", "--seed", "1", "--soak", "3", "--seconds", "20"});
  ASSERT_TRUE(parsed.options);
  std::ostringstream out, err;
  EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 1);
  const auto summary = nlohmann::json::parse(out.str(), nullptr, false);
  ASSERT_TRUE(summary.is_object()) << out.str();
  EXPECT_EQ(summary["soak"]["levels"], 0);
  EXPECT_EQ(summary["soak"]["stoppedShort"], "the soak stopped short: 0 of 3 levels played in 20 s of game time");
  EXPECT_EQ(err.str(), "gunner: the soak stopped short: 0 of 3 levels played in 20 s of game time\n");
}

TEST_F(GameRunTest, TheBotAndAnInputScriptCannotBothPlay) {
  const app::ParsedOptions parsed = app::AppOptions::Parse({"--bot", "--input", Script("0 tap 1 1\n")});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 2);
}
