// Records through the installed storage: nothing of a record reaches the disk past it (saves,
// loads, a corrupt file kept aside, a deletion); a replacement the storage refuses keeps the old
// record; saves deferred to the frame's idle time are written then, once per file, and a
// mirrored storage copies them to its persistent store once per idle time that changed something.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestRecord.h"
#include "framework/save/SaveWriter.h"
#include "platform/base/DeferredWrites.h"
#include "platform/base/MirroredStorage.h"
#include "testkit/EngineTest.h"
#include "testkit/MemoryStorage.h"

using framework::save::SaveWriter;
using savetest::TestRecord;

namespace {

class StorageSeamTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    _memory = std::make_unique<testkit::MemoryStorage>(dataDir());
  }
  void TearDown() override {
    SaveWriter::SetBackground(false);
    EngineTest::TearDown();
  }
  std::filesystem::path PathOf(const std::string& name) { return dataDir() / (name + ".save"); }
  // What lies on the disk in the data folder.
  std::vector<std::string> OnDisk() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) names.push_back(entry.path().filename());
    return names;
  }

  std::unique_ptr<testkit::MemoryStorage> _memory;
  testkit::MemoryStorage& memory() { return *_memory; }
};

int Level(const std::string& name) {
  auto record = TestRecord::Create(name);
  return record->Load() ? record->level : -1;
}

}  // namespace

TEST_F(StorageSeamTest, ARecordLivesOnlyInTheInstalledStorageAndACorruptOneIsKeptAsideThere) {
  const testkit::InstalledStorage installed(memory());
  auto record = TestRecord::Create("r");
  record->level = 7;
  ASSERT_TRUE(record->Save());
  EXPECT_NE(memory().Text(PathOf("r")).find("\"level\":7"), std::string::npos);
  EXPECT_EQ(Level("r"), 7);

  memory().Put(PathOf("broken"), "{ not json");
  EXPECT_EQ(Level("broken"), -1) << "an unusable file counts as none";
  ASSERT_EQ(memory().Names(dataDir()).size(), 2u);
  const std::string kept = memory().Names(dataDir())[0];
  EXPECT_EQ(kept.rfind("broken.save.corrupt-", 0), 0u) << kept;
  EXPECT_EQ(memory().Text(dataDir() / kept), "{ not json");
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at " + PathOf("broken").string()));

  record->DeleteFile();
  EXPECT_FALSE(memory().IsFile(PathOf("r")));
  EXPECT_TRUE(OnDisk().empty()) << "nothing went past the storage to the disk";
}

TEST_F(StorageSeamTest, AReplacementTheStorageRefusesKeepsTheOldRecordInTheForegroundAndAtIdle) {
  const testkit::InstalledStorage installed(memory());
  for (const bool atIdle : {false, true}) {
    SCOPED_TRACE(atIdle ? "at idle" : "foreground");
    const std::string name = atIdle ? "idle" : "now";
    auto record = TestRecord::Create(name);
    record->level = 3;
    ASSERT_TRUE(record->Save());
    if (atIdle) SaveWriter::SetBackground(platform::DeferredWrites::MakeAtIdle());
    memory().FailWritesOf(PathOf(name));
    record->level = 4;
    const bool saved = record->Save();
    if (atIdle) {
      EXPECT_TRUE(saved) << "queued: the failure is not known yet";
      platform::StorageIdle();
      SaveWriter::FlushAll();  // the failure is logged by the save writer's next call
      EXPECT_FALSE(record->Save()) << "the earlier write of this file failed";
    } else {
      EXPECT_FALSE(saved);
    }
    EXPECT_TRUE(log().Contains("[Save] Error, fail to save file at " + PathOf(name).string()));
    EXPECT_EQ(Level(name), 3);
    SaveWriter::SetBackground(false);
  }
}

TEST_F(StorageSeamTest, SavesAtIdleAreWrittenOnceAFrameAndTheMirrorIsCommittedAfterThem) {
  int commits = 0;
  platform::MirroredStorage mirrored(memory(), [&] { ++commits; });
  const testkit::InstalledStorage installed(mirrored);
  SaveWriter::SetBackground(platform::DeferredWrites::MakeAtIdle());
  platform::StorageIdle();  // the folder made by the writer's first use, if any, is committed
  commits = 0;

  auto record = TestRecord::Create("r");
  for (int level = 1; level <= 5; ++level) {
    record->level = level;
    ASSERT_TRUE(record->Save());
  }
  EXPECT_EQ(memory().WritesOf(PathOf("r")), 0) << "nothing written before the idle time";
  EXPECT_EQ(commits, 0);
  platform::StorageIdle();
  EXPECT_EQ(memory().WritesOf(PathOf("r")), 1) << "the newest text only";
  EXPECT_NE(memory().Text(PathOf("r")).find("\"level\":5"), std::string::npos);
  EXPECT_EQ(commits, 1);
  platform::StorageIdle();
  EXPECT_EQ(commits, 1) << "nothing changed: nothing to copy";

  record->level = 6;
  ASSERT_TRUE(record->Save());
  EXPECT_EQ(Level("r"), 6) << "a load sees the save still waiting";
  EXPECT_EQ(memory().WritesOf(PathOf("r")), 2);
  platform::StorageIdle();
  EXPECT_EQ(commits, 2) << "the write made for the load is copied at the idle time";

  record->level = 8;
  ASSERT_TRUE(record->Save());
  platform::StorageSettle(true);  // a page hidden
  EXPECT_NE(memory().Text(PathOf("r")).find("\"level\":8"), std::string::npos);
  EXPECT_EQ(commits, 3);
  platform::StorageSettle(true);
  EXPECT_EQ(commits, 4) << "forced: copied even without a change";
  EXPECT_TRUE(OnDisk().empty());
  EXPECT_TRUE(log().Messages().empty());
}
