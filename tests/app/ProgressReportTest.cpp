// A newcomer's headless run (scripts/play.sh without a display): the bot plays one level with
// --levels 1 --progress, a line per wave and for the level's end goes to stderr, and the run
// stops once the level has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "testkit/EngineTest.h"

namespace {

class ProgressReportTest : public testkit::EngineTest {};

// Keeps only the lines that begin with "Level ", so whatever else the run writes to stderr does
// not upset the counts or the first and last line. Searching backwards from position 0 can match
// at the start of the line alone, which makes it a prefix test.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Level ", 0) == 0) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(ProgressReportTest, TheBotPlaysOneLevelWithALinePerWaveAndOneForItsEnd) {
  const app::ParsedOptions parsed = app::AppOptions::Parse(
      {"--headless", "--bot", "--levels", "1", "--progress", "--seed", "1", "--data-dir", (dataDir() / "data").string()});
  ASSERT_TRUE(parsed.options) << parsed.message;
  std::ostringstream out, err;
  // The progress lines are read from the process's own stderr, which is separate from the err
  // stream handed to AppMain; err serves here just to explain a bad exit status.
  testing::internal::CaptureStderr();
  const int status = app::AppMain(*parsed.options, &app::InstallGame, out, err);
  // Ending the capture comes before the first assertion that can leave the test, so a failed run
  // does not leave stderr redirected for the tests after it.
  const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(status, 0) << err.str();
  const nlohmann::json summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary["levelsWon"].get<int>() + summary["defeats"].get<int>(), 1) << "one level, then the run stops";
  EXPECT_LT(summary["gameSeconds"].get<double>(), 300);

  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Level 1: wave 1/3");
  // A win has gone through all three waves, but a defeat may come as early as the first, so after
  // a loss no later wave line is required. Lines from wave 2 on have more text in brackets after
  // the count, hence the prefix match.
  const int waves = summary["result"] == "win" ? 3 : 1;
  for (int w = 2; w <= waves; ++w)
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [w](const std::string& l) { return l.rfind("Level 1: wave " + std::to_string(w) + "/3 (", 0) == 0; }),
              lines.end())
        << "wave " << w;
  const std::string end = summary["result"] == "win" ? "Level 1 won in " : "Level 1 lost after ";
  EXPECT_EQ(lines.back().rfind(end, 0), 0u) << lines.back();
}

TEST_F(ProgressReportTest, LevelsAndSoakAreTwoWaysToStopAndDoNotGoTogether) {
  const app::ParsedOptions both = app::AppOptions::Parse({"--bot", "--soak", "3", "--levels", "2"});
  EXPECT_FALSE(both.options);
  EXPECT_EQ(both.exitCode, 2);
  // Zero is turned down at parsing, so the smallest limit tried here that passes is 1.
  const app::ParsedOptions zero = app::AppOptions::Parse({"--levels", "0"});
  EXPECT_FALSE(zero.options);
  const app::ParsedOptions one = app::AppOptions::Parse({"--levels", "1", "--progress"});
  ASSERT_TRUE(one.options);
  EXPECT_EQ(one.options->levels, 1);
  EXPECT_TRUE(one.options->progress);
}
