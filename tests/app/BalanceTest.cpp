// Balancing by simulation: the designer-data overrides of a what-if run, the rows a bot's run
// writes, and the report made of them. The games are real headless runs of the executable's code
// (the bot playing through touches), one after the other in this process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/AssetOverrides.h"
#include "app/GameInstaller.h"
#include "app/balance/BalanceFigures.h"
#include "app/balance/BalanceReport.h"
#include "app/balance/BalanceRow.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/StaticResets.h"
#include "testkit/EngineTest.h"

namespace {

namespace fs = std::filesystem;

class BalanceTest : public testkit::EngineTest {
protected:
  // One game of the executable; its summary line.
  nlohmann::json Run(const std::vector<std::string>& extra, fs::path* dataOut = nullptr) {
    if (_runs > 0) platform::StaticResets::RunAll();  // a new process each time
    const fs::path data = dataDir() / ("run" + std::to_string(_runs++));
    fs::create_directories(data);
    if (dataOut) *dataOut = data;
    std::vector<std::string> arguments{"--headless", "--data-dir", data.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    if (!parsed.options) return {};
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
  }

  // A bot's balance game: its rows.
  std::vector<balance::BalanceRow> Game(uint32_t seed, const std::string& skill, int levels,
                                        const std::vector<std::string>& extra = {}) {
    std::vector<std::string> arguments{"--bot", "--seed", std::to_string(seed), "--skill", skill, "--balance",
                                       std::to_string(levels), "--max-tries", "12", "--seconds", "100000"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    fs::path data;
    Run(arguments, &data);
    std::vector<balance::BalanceRow> rows;
    std::string error;
    EXPECT_TRUE(balance::ReadCsv((data / "levels.csv").string(), rows, error)) << error;
    return rows;
  }

  int _runs = 0;
};

TEST(AssetOverrideTest, EachOverrideIsCheckedAgainstItsFileBeforeTheRun) {
  const fs::path root = platform::SettingsAssets::DefaultRoot();
  struct Case {
    const char* text;
    bool accepted;
    const char* why;  // a part of the message of a refusal
  };
  const Case cases[] = {
      {"Zombies.normal.life=4", true, ""},
      {"Zombies.*.life*=1.5", true, ""},
      {"WavePlan_0.enemyPerWave.1=5", true, ""},
      {"Gunner.playerLife=7.5", true, ""},
      {"Zombies.normal.lfie=4", false, "no such field"},
      {"WavePlan_0.enemyPerWave.9=5", false, "no such field"},
      {"Zombies.normal.life=\"four\"", false, "gives a string"},
      {"Zombies.normal.color*=2", false, "not a number"},
      {"Zombies.normal.life*=abc", false, "not a finite number"},
      {"Zombies.normal.life*=1e300", false, "out of range"},
      {"../etc/passwd.x=1", false, "inside the assets folder"},
      {"/etc/passwd.x=1", false, "inside the assets folder"},
      {"menus/../../x.y=1", false, "inside the assets folder"},
      {"NoSuchFile.x=1", false, "no designer data file"},
      {"Zombies=4", false, "names no field"},
      {"Zombies..life=4", false, "empty field name"},
      {"no equals sign", false, "FILE.field=value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto checked = app::AssetOverrides::Check({c.text}, root, error);
    EXPECT_EQ(checked.has_value(), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
  // A product of a whole number stays whole; `*` reaches every kind.
  std::string error;
  const auto overrides = app::AssetOverrides::Check({"Zombies.*.life*=1.5"}, root, error);
  ASSERT_TRUE(overrides) << error;
  platform::json::Json data = platform::json::Json::parse(R"({"a":{"life":2},"b":{"life":1.5},"c":{"life":8}})");
  EXPECT_EQ(app::AssetOverrides::Apply(*overrides, "Zombies", data), std::vector<int>{3});
  EXPECT_EQ(data.dump(), R"({"a":{"life":3},"b":{"life":2.25},"c":{"life":12}})");
  EXPECT_EQ(app::AssetOverrides::Check(std::vector<std::string>(65, "Zombies.normal.life=4"), root, error), std::nullopt);
}

TEST_F(BalanceTest, AnOverrideReachesTheGameAndABadOneStopsTheRunBeforeItStarts) {
  // No bot: the zombies walk in and each kill pays the overridden prize.
  const auto summary = Run({"--seed", "1", "--seconds", "60", "--set", "Zombies.normal.moneyPrize=7"});
  ASSERT_TRUE(summary.is_object());
  EXPECT_GT(summary["kills"].get<int>(), 0) << summary.dump();
  EXPECT_EQ(summary["money"], 7 * summary["kills"].get<int>()) << summary.dump();

  const app::ParsedOptions bad = app::AppOptions::Parse({"--headless", "--set", "Zombies.normal.speed=2"});
  EXPECT_FALSE(bad.options);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.message.find("Zombies.normal.speed=2"), std::string::npos) << bad.message;
}

// Figures worked out again from the CSV file's text alone, the plain way.
struct Recomputed {
  int seeds = 0, firstTryWins = 0, won = 0;
  double tries = 0, earned = 0, moneyEnd = 0, weapon = 0, ammo = 0, magazine = 0;
  std::vector<double> times;
};

double Quantile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double h = (static_cast<double>(v.size()) - 1) * p;
  const double below = v[static_cast<size_t>(std::floor(h))];
  const double above = v[static_cast<size_t>(std::ceil(h))];
  return below + (h - std::floor(h)) * (above - below);
}

TEST_F(BalanceTest, TheReportsFiguresEqualARecomputationFromItsCsv) {
  std::vector<balance::BalanceRow> rows;
  for (const char* skill : {"careful", "careless"})
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      auto game = Game(seed, skill, 3);
      rows.insert(rows.end(), game.begin(), game.end());
    }
  ASSERT_GT(rows.size(), 24u);
  const fs::path csv = dataDir() / "levels.csv";
  std::string error;
  ASSERT_TRUE(balance::WriteCsv(csv.string(), rows, error)) << error;
  std::vector<balance::BalanceRow> read;
  ASSERT_TRUE(balance::ReadCsv(csv.string(), read, error)) << error;
  balance::ReportRun run;
  run.label = "shipped data";
  run.figures = balance::ComputeFigures(read, 12.5, 3);
  const std::string html = balance::RenderReport(run, std::nullopt);

  // The figures the page carries.
  const std::string open = "<script type=\"application/json\" id=\"figures\">";
  const size_t from = html.find(open);
  ASSERT_NE(from, std::string::npos);
  const size_t to = html.find("</script>", from);
  const auto shown = nlohmann::json::parse(html.substr(from + open.size(), to - from - open.size()), nullptr, false);
  ASSERT_TRUE(shown.is_object());

  // The CSV, cell by cell: skill -> level -> seed -> plays in try order.
  std::map<std::string, std::map<int, std::map<long, std::vector<std::vector<std::string>>>>> plays;
  std::map<std::string, std::map<long, std::vector<std::vector<std::string>>>> bySeed;
  std::ifstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("seed,skill,level,try,result,gameSeconds,", 0), 0u) << line;
  int games = 0;
  double seconds = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream cut(line);
    for (std::string cell; std::getline(cut, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 19u) << line;
    plays[cells[1]][std::stoi(cells[2])][std::stol(cells[0])].push_back(cells);
    bySeed[cells[1]][std::stol(cells[0])].push_back(cells);
    games += cells[4] == "win" || cells[4] == "defeat";
    seconds += std::stod(cells[5]);
  }
  EXPECT_EQ(shown["games"], games);
  EXPECT_NEAR(shown["gameHours"].get<double>(), seconds / 3600, 1e-6);
  EXPECT_EQ(shown["wallSeconds"], 12.5);
  EXPECT_EQ(shown["seeds"], 4);
  ASSERT_EQ(shown["skills"].size(), 2u);
  EXPECT_EQ(shown["skills"][0]["skill"], "careful");
  for (const auto& skill : shown["skills"]) {
    const std::string name = skill["skill"];
    SCOPED_TRACE(name);
    int twice = 0;
    for (const auto& [seed, list] : bySeed[name]) {
      bool lost = false, found = false;
      for (const auto& cells : list) {
        if (std::stoi(cells[2]) > 5) break;
        found |= lost && cells[4] == "defeat";
        lost = cells[4] == "defeat";
      }
      twice += found;
    }
    EXPECT_EQ(skill["twoDefeatsInARow"], twice);
    ASSERT_EQ(skill["levels"].size(), plays[name].size());
    for (const auto& level : skill["levels"]) {
      const int number = level["level"];
      SCOPED_TRACE(number);
      Recomputed r;
      for (const auto& [seed, list] : plays[name][number]) {
        ++r.seeds;
        r.firstTryWins += list.front()[3] == "1" && list.front()[4] == "win";
        double time = 0;
        for (const auto& cells : list) {
          time += std::stod(cells[5]);
          r.earned += std::stod(cells[9]);
          if (cells[4] != "win") continue;
          ++r.won;
          r.tries += std::stod(cells[3]);
          r.times.push_back(time);
          r.moneyEnd += std::stod(cells[8]);
          r.weapon += std::stod(cells[13]);
          r.ammo += std::stod(cells[14]);
          r.magazine += std::stod(cells[15]);
        }
      }
      EXPECT_EQ(level["seeds"], r.seeds);
      EXPECT_EQ(level["firstTryWins"], r.firstTryWins);
      EXPECT_NEAR(level["firstTryWinRate"].get<double>(), static_cast<double>(r.firstTryWins) / r.seeds, 1e-6);
      EXPECT_EQ(level["won"], r.won);
      ASSERT_GT(r.won, 0);
      EXPECT_NEAR(level["triesToWin"].get<double>(), r.tries / r.won, 1e-6);
      EXPECT_NEAR(level["timeToWinMedian"].get<double>(), Quantile(r.times, 0.5), 1e-3);
      EXPECT_NEAR(level["timeToWinP10"].get<double>(), Quantile(r.times, 0.1), 1e-3);
      EXPECT_NEAR(level["timeToWinP90"].get<double>(), Quantile(r.times, 0.9), 1e-3);
      EXPECT_NEAR(level["earned"].get<double>(), r.earned / r.seeds, 1e-3);
      EXPECT_NEAR(level["moneyEnd"].get<double>(), r.moneyEnd / r.won, 1e-3);
      EXPECT_NEAR(level["weapon"].get<double>(), r.weapon / r.won, 1e-3);
      EXPECT_NEAR(level["ammo"].get<double>(), r.ammo / r.won, 1e-3);
      EXPECT_NEAR(level["magazine"].get<double>(), r.magazine / r.won, 1e-3);
      // The level's table row shows the same first-try share.
      EXPECT_NE(html.find(fmt::format("<tr><td>{}</td><td>{}</td><td>{:.1f} %</td>", number, r.seeds,
                                      100.0 * r.firstTryWins / r.seeds)),
                std::string::npos);
    }
  }
}

TEST_F(BalanceTest, TheSameSeedSkillAndDataGiveTheSameRowsAndTheCarelessBotPlaysWorse) {
  const auto first = Game(5, "careless", 2);
  const auto again = Game(5, "careless", 2);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].ToCsv(), again[i].ToCsv());
  EXPECT_EQ(first.back().result, "win");
  EXPECT_EQ(first.back().level, 2);

  // Over a few seeds, the careless bot needs more plays than the careful one for the same levels.
  size_t careful = 0, careless = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    careful += Game(seed, "careful", 3).size();
    careless += Game(seed, "careless", 3).size();
  }
  EXPECT_GT(careless, careful);
}

TEST_F(BalanceTest, DoublingEveryZombiesLifeLowersTheFirstTryWinRateOfLevel3) {
  const auto level3 = [this](const std::vector<std::string>& extra) {
    std::vector<balance::BalanceRow> rows;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      auto game = Game(seed, "careful", 3, extra);
      rows.insert(rows.end(), game.begin(), game.end());
    }
    const balance::RunFigures figures = balance::ComputeFigures(rows, 0, 1);
    for (const balance::LevelFigures& l : figures.skills.at(0).levels)
      if (l.level == 3) return std::make_pair(l.firstTryWinRate, l.seeds);
    return std::make_pair(0.0, 0);
  };
  const auto shipped = level3({});
  const auto doubled = level3({"--set", "Zombies.*.life*=2"});
  EXPECT_EQ(shipped.second, 30);
  ASSERT_GT(doubled.second, 0) << "no seed reached level 3";
  EXPECT_LT(doubled.first, shipped.first) << "shipped " << shipped.first << ", doubled life " << doubled.first;
}

TEST_F(BalanceTest, APlayThatNeverEndsIsReportedAsHungAndEndsItsRun) {
  // Zombies that do no harm and cannot die: the level runs on for ever.
  fs::path data;
  const auto summary = Run({"--bot", "--seed", "2", "--balance", "3", "--level-limit", "40", "--seconds", "100000",
                            "--set", "Zombies.*.damage=0", "--set", "Zombies.*.life=1000000"},
                           &data);
  ASSERT_TRUE(summary.is_object());
  EXPECT_LT(summary["gameSeconds"].get<double>(), 60) << summary.dump();
  std::vector<balance::BalanceRow> rows;
  std::string error;
  ASSERT_TRUE(balance::ReadCsv((data / "levels.csv").string(), rows, error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].result, "hung");
  EXPECT_EQ(rows[0].level, 1);
  EXPECT_GT(rows[0].gameSeconds, 40);

  const balance::RunFigures figures = balance::ComputeFigures(rows, 0, 1);
  EXPECT_EQ(figures.hung, 1);
  EXPECT_EQ(figures.games, 0);
}

TEST(BalanceFiguresTest, PercentilesAndDefeatsInARowFollowTheirDefinitions) {
  EXPECT_EQ(balance::Percentile({}, 0.5), 0);
  EXPECT_EQ(balance::Percentile({4}, 0.9), 4);
  EXPECT_DOUBLE_EQ(balance::Percentile({1, 2, 3, 4}, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(balance::Percentile({10, 0, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 0.1), 10);
  EXPECT_DOUBLE_EQ(balance::Percentile({0, 10}, 0.9), 9);

  // Seed 1 loses level 2 twice in a row; seed 2 loses level 1 and level 6 once each (not in a
  // row within levels 1-5); seed 3 loses twice in a row at level 6 only.
  std::vector<balance::BalanceRow> rows;
  const auto add = [&rows](uint32_t seed, int level, int attempt, const char* result, double seconds) {
    balance::BalanceRow r;
    r.seed = seed;
    r.skill = "careful";
    r.level = level;
    r.attempt = attempt;
    r.result = result;
    r.gameSeconds = seconds;
    rows.push_back(r);
  };
  add(1, 1, 1, "win", 10);
  add(1, 2, 1, "defeat", 5);
  add(1, 2, 2, "defeat", 6);
  add(1, 2, 3, "win", 20);
  add(2, 1, 1, "defeat", 4);
  add(2, 1, 2, "win", 11);
  add(3, 1, 1, "win", 12);
  add(3, 6, 1, "defeat", 3);
  add(3, 6, 2, "defeat", 3);
  std::reverse(rows.begin(), rows.end());  // the order of the rows does not matter
  const balance::RunFigures f = balance::ComputeFigures(rows, 1, 1);
  ASSERT_EQ(f.skills.size(), 1u);
  EXPECT_EQ(f.skills[0].twoDefeatsInARow, 1);
  EXPECT_EQ(f.games, 9);
  const balance::LevelFigures& l1 = f.skills[0].levels.at(0);
  EXPECT_EQ(l1.seeds, 3);
  EXPECT_EQ(l1.firstTryWins, 2);
  EXPECT_DOUBLE_EQ(l1.triesToWin, 4.0 / 3);
  EXPECT_DOUBLE_EQ(l1.timeToWinMedian, 12);  // 10, 12 and 4 + 11
  const balance::LevelFigures& l2 = f.skills[0].levels.at(1);
  EXPECT_EQ(l2.firstTryWinRate, 0);
  EXPECT_DOUBLE_EQ(l2.timeToWinMedian, 31);  // all three tries
  const balance::LevelFigures& l6 = f.skills[0].levels.at(2);
  EXPECT_EQ(l6.won, 0);
  EXPECT_EQ(l6.timeToWinMedian, 0);
}

}  // namespace
