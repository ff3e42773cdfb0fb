// Saves written in the background: whatever the writer thread is doing, a load, an existence
// check or a deletion sees the newest save; at the end every file holds its newest content;
// what fails at once is told at once, what fails on the writer thread is logged and reported by
// the file's next save.
#include "framework/save/SaveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestRecord.h"
#include "framework/save/SaveData.h"
#include "platform/base/FileSystem.h"
#include "testkit/EngineTest.h"

using framework::save::SaveWriter;
using savetest::TestRecord;

namespace {

class SaveWriterTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveWriter::SetBackground(true);
  }
  void TearDown() override {
    SaveWriter::SetBackground(false);
    EngineTest::TearDown();
  }
  std::filesystem::path PathOf(const std::string& name) { return dataDir() / (name + ".save"); }
  std::string Read(const std::string& name) {
    std::string text;
    platform::ReadFile(PathOf(name), text, nullptr);
    return text;
  }
};

}  // namespace

TEST_F(SaveWriterTest, ALoadRightAfterSavesSeesTheNewestAndTheFileEndsWithIt) {
  ASSERT_TRUE(SaveWriter::Background());
  auto record = TestRecord::Create("r");
  for (int round = 0; round < 50; ++round) {
    for (int i = 1; i <= 20; ++i) {
      record->level = round * 100 + i;
      ASSERT_TRUE(record->Save());
    }
    auto loaded = TestRecord::Create("r");
    ASSERT_TRUE(loaded->Load());
    EXPECT_EQ(loaded->level, round * 100 + 20);
  }
  record->level = 4242;
  ASSERT_TRUE(record->Save());
  SaveWriter::SetBackground(false);  // as at the end of a run
  EXPECT_NE(Read("r").find("\"level\":4242"), std::string::npos) << Read("r");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left";
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(SaveWriterTest, ADeletionAfterASaveIsNotUndoneByTheQueuedWrite) {
  auto record = TestRecord::Create("r");
  record->level = 3;
  ASSERT_TRUE(record->Save());
  record->DeleteFile();
  SaveWriter::FlushAll();
  EXPECT_FALSE(std::filesystem::exists(PathOf("r")));
}

TEST_F(SaveWriterTest, AFolderThatCannotBeMadeFailsAtOnce) {
  std::ofstream(dataDir() / "blocker") << "a file where a directory should be";
  auto record = TestRecord::Create(framework::save::FileConfiguration(
      framework::save::DirectoryMode::FullPath, (dataDir() / "blocker").string(), "r", "save"));
  EXPECT_FALSE(record->Save());
  EXPECT_TRUE(log().Contains("[Save] Error, fail to save file at " + (dataDir() / "blocker" / "r.save").string()));
}

TEST_F(SaveWriterTest, AWriteThatFailsOnTheWriterThreadIsLoggedAndTheNextSaveOfTheFileReportsIt) {
  // A folder where the file should be: the temporary file is written, the rename over it fails.
  std::filesystem::create_directories(PathOf("r"));
  auto record = TestRecord::Create("r");
  EXPECT_TRUE(record->Save()) << "queued: the failure is not known yet";
  SaveWriter::Flush(PathOf("r"));
  EXPECT_EQ(log().Count(platform::LogType::Error), 1);
  EXPECT_TRUE(log().Contains("[Save] Error, fail to save file at " + PathOf("r").string()));
  EXPECT_FALSE(record->Save()) << "the earlier write of this file failed";
  SaveWriter::Flush(PathOf("r"));
  EXPECT_EQ(log().Count(platform::LogType::Error), 2) << "and so did this one";

  std::filesystem::remove(PathOf("r"));
  record->level = 9;
  EXPECT_FALSE(record->Save()) << "the failure before is still told once";
  SaveWriter::Flush(PathOf("r"));
  EXPECT_NE(Read("r").find("\"level\":9"), std::string::npos) << "its text was written all the same";
  record->level = 10;
  EXPECT_TRUE(record->Save());
  SaveWriter::FlushAll();
  EXPECT_NE(Read("r").find("\"level\":10"), std::string::npos);
  EXPECT_EQ(log().Count(platform::LogType::Error), 2);
}
