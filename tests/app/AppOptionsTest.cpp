#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

using app::AppOptions;

struct BadLine {
  std::vector<std::string> arguments;
  // Text the message must contain. It is usually an option's name, but can be a path or part of a
  // sentence.
  const char* mentions;
};

TEST(AppOptions, BadCommandLinesStopWithAMessage) {
  const BadLine cases[] = {
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "fast"}, "--fps"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "NaN"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "-inf"}, "--seconds"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "1e400"}, "--seconds"},
      {{"--screenshot", "a.png", "--shot-at", "nan"}, "--shot-at"},
      {{"--screenshot", "a.png", "--shot-at", "-1"}, "--shot-at"},
      {{"--width", "5"}, "--width"},
      {{"--height", "100000"}, "--height"},
      {{"--seed", "-3"}, "--seed"},
      {{"--shot-at", "1"}, "--screenshot"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--screenshot", "a.png", "--shot-at", "3", "--seconds", "2"}, "after the end"},
      {{"--input", "/no/such/script.txt"}, "/no/such/script.txt"},
      {{"--assets", "/no/such/assets"}, "--assets"},
      {{"--soak", "10"}, "--bot"},
      {{"--bot", "--soak", "0"}, "--soak"},
      {{"--hash-trace", "240"}, "--hash-trace"},
      {{"--hash-trace", "9:3"}, "--hash-trace"},
      {{"--hash-trace", "a:b"}, "--hash-trace"},
      {{"--hash-trace", "-1:3"}, "--hash-trace"},
      {{"--hash-trace", "1:"}, "--hash-trace"},
      {{"--hash-trace", "1:9999999999999"}, "--hash-trace"},
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
  };
  for (const BadLine& c : cases) {
    const app::ParsedOptions parsed = AppOptions::Parse(c.arguments);
    const std::string line = ::testing::PrintToString(c.arguments);
    EXPECT_FALSE(parsed.options) << line;
    EXPECT_EQ(parsed.exitCode, 2) << line;
    EXPECT_NE(parsed.message.find(c.mentions), std::string::npos) << line << ": " << parsed.message;
  }
}

TEST(AppOptions, EveryOptionIsRead) {
  const app::ParsedOptions parsed =
      AppOptions::Parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/tmp", "--seed", "42", "--fps", "30", "--seconds", "2.5",
                         "--screenshot", "out/s.png", "--shot-at", "1.5", "--width", "300", "--height", "650"});
  ASSERT_TRUE(parsed.options) << parsed.message;
  const AppOptions& o = *parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.assetsDir, std::filesystem::path("/tmp"));
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.screenshot, std::filesystem::path("out/s.png"));
  EXPECT_EQ(o.shotAt, 1.5);
  EXPECT_EQ(o.width, 300);
  EXPECT_EQ(o.height, 650);
  EXPECT_FALSE(o.inputFile);

  const app::ParsedOptions defaults = AppOptions::Parse(std::vector<std::string>{});
  ASSERT_TRUE(defaults.options);
  EXPECT_FALSE(defaults.options->headless);
  EXPECT_EQ(defaults.options->fps, 60);
  EXPECT_EQ(defaults.options->width, 540);
  EXPECT_EQ(defaults.options->height, 1170);
  EXPECT_FALSE(defaults.options->seed);
  EXPECT_FALSE(defaults.options->seconds);
  EXPECT_FALSE(defaults.options->soakLevels);

  const app::ParsedOptions soak = AppOptions::Parse({"--bot", "--soak", "25"});
  ASSERT_TRUE(soak.options) << soak.message;
  EXPECT_EQ(soak.options->soakLevels, 25);
  EXPECT_FALSE(soak.options->hashTrace);

  const app::ParsedOptions trace = AppOptions::Parse({"--hash-trace", "240:242"});
  ASSERT_TRUE(trace.options && trace.options->hashTrace) << trace.message;
  EXPECT_EQ(trace.options->hashTrace->first, 240u);
  EXPECT_EQ(trace.options->hashTrace->last, 242u);
}

TEST(AppOptions, HelpStopsWithoutAnError) {
  const app::ParsedOptions parsed = AppOptions::Parse({"--help"});
  // Missing options alone don't mean an error; the exit code tells help from a bad line.
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  EXPECT_NE(parsed.message.find("--screenshot"), std::string::npos);
}

}  // namespace
