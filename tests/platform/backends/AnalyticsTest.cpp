/*
 * Checks that analytics events reach their destination: a file of JSON lines in the data folder,
 * or the in-memory recorder that Backends holds by default. Most of the tests prepare what sits at
 * the file's path, send events through a JsonLinesAnalytics, then read the file and the log back.
 * A failed send shows only as one logged error, so the log is where refusals are checked. The file
 * layer and the storage are installed in shared slots, and the tests that fill one empty it again
 * before they check results.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/Backends.h"
#include "platform/backends/JsonLinesAnalytics.h"
#include "platform/backends/RecordingAnalytics.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/DeferredWrites.h"
#include "platform/base/FileLayer.h"
#include "platform/base/MirroredStorage.h"
#include "platform/base/PosixStorage.h"
#include "testkit/EngineTest.h"
#include "testkit/FullDiskLayer.h"

using namespace platform;

namespace {

class AnalyticsTest : public testkit::EngineTest {
protected:
  // Parses without exceptions, so a broken line becomes a discarded value at its own position and
  // the lines after it are still read. A missing file gives an empty list.
  std::vector<json::Json> ReadLines() {
    std::vector<json::Json> lines;
    std::ifstream in(dataDir() / JsonLinesAnalytics::FileName);
    for (std::string line; std::getline(in, line);) lines.push_back(json::Json::parse(line, nullptr, false));
    return lines;
  }
};

TEST_F(AnalyticsTest, JsonLinesBackendAppendsOneObjectPerEvent) {
  JsonLinesAnalytics analytics;
  // Moves the clock off zero before the first event, so the "time" of 0.5 in the expected lines is
  // a real reading.
  StepSeconds(0.5);
  analytics.DesignEvent("customProgression:start:0001:0001");
  analytics.DesignEvent("Level_0001:Score", 12.5f);
  analytics.ProgressionEvent(ProgressionStatus::Start, "Level_0001");
  analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_0001", "Part_0002");

  std::vector<json::Json> lines = ReadLines();
  ASSERT_EQ(lines.size(), 4u);
  for (const json::Json& line : lines) ASSERT_FALSE(line.is_discarded());

  // Comparing the whole text also pins the order of the keys and shows that an event sent without
  // a value has no "value" key.
  EXPECT_EQ(lines[0].dump(), R"({"type":"design","name":"customProgression:start:0001:0001","time":0.5})");
  // 12.5 is exact in a float, so widening it to double allows a plain equality.
  EXPECT_EQ(lines[1]["value"].get<double>(), 12.5);
  EXPECT_EQ(lines[2].dump(), R"({"type":"progression","name":"start:Level_0001","status":"start","progression01":"Level_0001","time":0.5})");
  EXPECT_EQ(lines[3]["status"], "fail");
  EXPECT_EQ(lines[3]["progression02"], "Part_0002");
  EXPECT_EQ(lines[3]["name"], "fail:Level_0001:Part_0002");
}

TEST_F(AnalyticsTest, JsonLinesBackendAppendsToAnExistingFileAndSurvivesBadBytes) {
  {
    // The inner scope closes the stream, so the earlier line is in the file before the backend
    // appends.
    std::ofstream out(dataDir() / JsonLinesAnalytics::FileName);
    out << R"({"type":"design","name":"earlier"})" << '\n';
  }
  JsonLinesAnalytics analytics;
  // The byte 0xff cannot occur in UTF-8, which JSON text requires; the event must still give a
  // line that parses.
  analytics.DesignEvent("bad \xff name");
  std::vector<json::Json> lines = ReadLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "earlier");
  EXPECT_FALSE(lines[1].is_discarded());
}

TEST_F(AnalyticsTest, UnwritableFileIsLoggedOnce) {
  DataDirectory::Set(dataDir() / "file-not-dir");
  // Creates the data folder and, inside it, a folder with the log file's name, so opening that
  // name for writing must fail.
  std::filesystem::create_directories(dataDir() / "file-not-dir" / JsonLinesAnalytics::FileName);  // a folder in its place
  JsonLinesAnalytics analytics;
  analytics.DesignEvent("a");
  analytics.DesignEvent("b");
  // Two sends fail but one error is logged: the second failure stays quiet.
  EXPECT_EQ(log().Count(LogType::Error), 1);
  EXPECT_TRUE(log().Contains("Analytics: cannot append"));
}

// Reads the bytes unchanged, so that a file can be compared before and after. A file that cannot
// be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whatever sits at the file's name, nothing is written through it, the send never waits, one
// error names the refusal, and later sends stay quiet.
TEST_F(AnalyticsTest, OnlyAPlainFileInTheDataFolderIsWritten) {
  const std::filesystem::path file = dataDir() / JsonLinesAnalytics::FileName;
  // Lies beside the data folder and not in it. Its name comes from that folder's, so runs with
  // different data folders do not share a victim, and the common parent suits hard links, which
  // cannot cross file systems.
  const std::filesystem::path victim = dataDir().parent_path() / (dataDir().filename().string() + "-victim");
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing and get both
    // paths as arguments.
    void (*make)(const std::filesystem::path& file, const std::filesystem::path& victim);
    const char* reason;
  };
  const Case cases[] = {
      {"a link to a file outside",
       [](const auto& f, const auto& v) {
         std::ofstream(v) << "victim\n";
         std::filesystem::create_symlink(v, f);
       },
       "symbolic link"},
      {"a dangling link", [](const auto& f, const auto& v) { std::filesystem::create_symlink(v, f); }, "symbolic link"},
      {"a hard link to a file outside",
       [](const auto& f, const auto& v) {
         // The temporary stream closes at the end of the statement, so the file exists when the
         // hard link to it is made.
         std::ofstream(v) << "victim\n";
         std::filesystem::create_hard_link(v, f);
       },
       "hard link"},
      {"a FIFO without a reader", [](const auto& f, const auto&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove takes away a link itself and not its target, so both paths are cleared to start each
    // case from nothing.
    std::filesystem::remove(file);
    std::filesystem::remove(victim);
    c.make(file, victim);
    log().Clear();
    // A new backend for each case, since one that has already reported its error would stay quiet.
    JsonLinesAnalytics analytics;
    analytics.DesignEvent("customProgression:start:0001:0001");
    analytics.DesignEvent("Level_0001:Score", 3);
    EXPECT_EQ(log().Count(LogType::Error), 1);
    EXPECT_TRUE(log().Contains("not a file inside the data folder")) << c.name;
    EXPECT_TRUE(log().Contains(c.reason)) << c.name;
    std::error_code ec;
    if (std::filesystem::exists(victim, ec)) EXPECT_EQ(ReadAll(victim), "victim\n");
    else EXPECT_FALSE(std::filesystem::exists(victim, ec)) << "a dangling link made its target";
  }
  std::filesystem::remove(file);
  std::filesystem::remove(victim);
}

TEST_F(AnalyticsTest, AFifoWithAReaderIsRefusedTooAndNothingWaits) {
  const std::filesystem::path file = dataDir() / JsonLinesAnalytics::FileName;
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  // O_NONBLOCK lets the reading end open with no writer present. With a reader there, a
  // non-blocking open for writing would succeed, so the refusal has to come from the kind of file.
  const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  JsonLinesAnalytics analytics;
  analytics.DesignEvent("a");
  char buffer[64];
  // read gives 0 when no writer has the FIFO open and -1 when one has it but sent nothing; only a
  // positive count means that data arrived.
  EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "a line went into the FIFO";
  ::close(reader);
  EXPECT_TRUE(log().Contains("not a file inside the data folder"));
}

TEST_F(AnalyticsTest, ALineIsWrittenWholeOrNotAtAllAndATornEndGetsItsNewline) {
  const std::filesystem::path file = dataDir() / JsonLinesAnalytics::FileName;
  {
    std::ofstream out(file, std::ios::binary);
    // The second record has no newline. Without one added first, the next event would join the
    // torn text and be lost with it.
    out << R"({"type":"design","name":"whole"})" << '\n' << R"({"type":"design","na)";  // a crash mid-line
  }
  JsonLinesAnalytics analytics;
  analytics.DesignEvent("after the torn line");
  std::vector<json::Json> lines = ReadLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[1].is_discarded());  // the torn line stays as it was, on its own
  EXPECT_EQ(lines[2]["name"], "after the torn line");

  const std::string before = ReadAll(file);
  // The layer takes ten bytes and then no more, which cuts the next line short.
  testkit::FullDiskLayer disk(10);  // room for a part of the next line only
  FileLayer::Install(&disk);
  analytics.DesignEvent("does not fit");
  analytics.DesignEvent("nor this");
  FileLayer::Install(nullptr);
  EXPECT_EQ(disk.Used(), 10u) << "the first write should have been short";
  // Used() shows that ten bytes were written, and the unchanged file shows that they were taken
  // back.
  EXPECT_EQ(ReadAll(file), before) << "a short write left a part of its line";
  EXPECT_EQ(log().Count(LogType::Error), 1);
  EXPECT_TRUE(log().Contains("cannot append"));

  // The same backend writes again once there is room: an earlier failure does not switch it off.
  analytics.DesignEvent("room again");
  lines = ReadLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3]["name"], "room again");
}

// A browser keeps the file in memory and copies it to its persistent store when the storage is
// committed: an event must reach it at the next idle time, as a save does, not only when the
// page is hidden.
TEST_F(AnalyticsTest, AnEventInAMirroredStorageIsCommittedAtTheNextIdleTime) {
  PosixStorage disk;
  int commits = 0;
  // The callback only counts, standing in for the copy to the persistent store.
  MirroredStorage mirrored(disk, [&] { ++commits; });
  Storage::Install(&mirrored);
  JsonLinesAnalytics analytics;
  analytics.DesignEvent("first");
  analytics.DesignEvent("second");
  // Read before StorageIdle, because the commit made there would settle the change. The results
  // are kept in locals so that the storage is uninstalled before any check.
  const bool changed = mirrored.Changed();
  StorageIdle();
  const int afterEvents = commits;
  StorageIdle();
  Storage::Install(nullptr);
  EXPECT_TRUE(changed);
  EXPECT_EQ(afterEvents, 1) << "both events in one copy";
  EXPECT_EQ(commits, 1) << "nothing new: no copy";
  EXPECT_EQ(ReadLines().size(), 2u);
}

TEST_F(AnalyticsTest, SlotRecordsByDefaultAndAfterReset) {
  Backends::GetAnalytics().DesignEvent("Reset:Level_0003");
  ASSERT_NE(Backends::RecordedAnalytics(), nullptr);
  EXPECT_EQ(Backends::RecordedAnalytics()->DesignEventNames(), std::vector<std::string>{"Reset:Level_0003"});

  Backends::InstallPlayerBackends();
  // RecordedAnalytics is null while another backend fills the slot, so callers must test it.
  EXPECT_EQ(Backends::RecordedAnalytics(), nullptr);
  Backends::GetAnalytics().DesignEvent("to file");
  EXPECT_EQ(ReadLines().size(), 1u);

  Backends::Reset();
  ASSERT_NE(Backends::RecordedAnalytics(), nullptr);
  // The recorder is back but empty: the event recorded before the switch is gone.
  EXPECT_TRUE(Backends::RecordedAnalytics()->Events().empty());
}

}  // namespace
