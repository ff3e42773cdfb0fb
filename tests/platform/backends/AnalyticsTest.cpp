/*
 * Sends analytics events through a backend that appends JSON lines to a file in the data
 * directory, and through the shared Backends slot, which records events in memory by default. The
 * file tests write events, read the file back with ReadLines and compare the parsed objects or
 * their exact text. The slot test swaps the recorder for the file backend and back again, so its
 * steps depend on their order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/Backends.h"
#include "platform/backends/JsonLinesAnalytics.h"
#include "platform/backends/RecordingAnalytics.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/JsonRecord.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class AnalyticsTest : public testkit::EngineTest {
protected:
  // Parsing runs with exceptions off, so a malformed line comes back as a discarded value the
  // tests can check. A file that cannot be opened gives an empty list.
  std::vector<json::Json> ReadLines() {
    std::vector<json::Json> lines;
    std::ifstream in(dataDir() / JsonLinesAnalytics::FileName);
    for (std::string line; std::getline(in, line);) lines.push_back(json::Json::parse(line, nullptr, false));
    return lines;
  }
};

TEST_F(AnalyticsTest, JsonLinesBackendAppendsOneObjectPerEvent) {
  JsonLinesAnalytics analytics;
  StepSeconds(0.5);
  analytics.DesignEvent("customProgression:start:0001:0001");
  analytics.DesignEvent("Level_0001:Score", 12.5f);
  analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0001");
  analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_0001", "Part_0002");

  std::vector<json::Json> lines = ReadLines();
  // Stops the test here on a wrong count, because the indexing below needs four entries.
  ASSERT_EQ(lines.size(), 4u);
  for (const json::Json& line : lines) ASSERT_FALSE(line.is_discarded());

  // Comparing the whole text also fixes the key order and shows that an event without a value
  // writes no value key.
  EXPECT_EQ(lines[0].dump(), R"({"type":"design","name":"customProgression:start:0001:0001","time":0.5})");
  EXPECT_EQ(lines[1]["value"].get<double>(), 12.5);
  EXPECT_EQ(lines[2].dump(), R"({"type":"progression","name":"start:Level_0001","status":"start","progression01":"Level_0001","time":0.5})");
  EXPECT_EQ(lines[3]["status"], "fail");
  EXPECT_EQ(lines[3]["progression02"], "Part_0002");
  EXPECT_EQ(lines[3]["name"], "fail:Level_0001:Part_0002");
}

TEST_F(AnalyticsTest, JsonLinesBackendAppendsToAnExistingFileAndSurvivesBadBytes) {
  {
    std::ofstream out(dataDir() / JsonLinesAnalytics::FileName);
    out << R"({"type":"design","name":"earlier"})" << '\n';
  }
  JsonLinesAnalytics analytics;
  // The byte 0xFF never occurs in valid UTF-8, yet the event must still end up as a line that
  // parses.
  analytics.DesignEvent("bad \xff name");
  std::vector<json::Json> lines = ReadLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "earlier");
  EXPECT_FALSE(lines[1].is_discarded());
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnce) {
  DataDirectory::Set(dataDir() / "file-not-dir");
  std::filesystem::create_directories(dataDir() / "file-not-dir" / JsonLinesAnalytics::FileName);  // a folder in its place
  JsonLinesAnalytics analytics;
  analytics.DesignEvent("a");
  analytics.DesignEvent("b");
  EXPECT_EQ(log().Count(LogType::Error), 1);
  EXPECT_TRUE(log().Contains("Analytics: cannot append"));
}

TEST_F(AnalyticsTest, SlotRecordsByDefaultAndAfterReset) {
  Backends::GetAnalytics().DesignEvent("Reset:Level_0003");
  ASSERT_NE(Backends::RecordedAnalytics(), nullptr);
  EXPECT_EQ(Backends::RecordedAnalytics()->DesignEventNames(), std::vector<std::string>{"Reset:Level_0003"});

  Backends::InstallPlayerBackends();
  // The accessor gives null while another backend holds the slot, so check it before use.
  EXPECT_EQ(Backends::RecordedAnalytics(), nullptr);
  Backends::GetAnalytics().DesignEvent("to file");
  EXPECT_EQ(ReadLines().size(), 1u);

  Backends::Reset();
  ASSERT_NE(Backends::RecordedAnalytics(), nullptr);
  // Reset brings back an empty recorder; the event recorded at the start is gone.
  EXPECT_TRUE(Backends::RecordedAnalytics()->Events().empty());
}

}  // namespace
