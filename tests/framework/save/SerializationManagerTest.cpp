/*
 * Checks how a record is saved under a path that may already be taken, and how it is loaded into a
 * new object. The mode passed to SaveToJson decides: Replace overwrites, Increment writes under a
 * numbered sibling name, and Ignore refuses. Existing files mostly hold the text "old", so a later
 * read shows whether a save has touched them.
 */
#include "framework/save/SerializationManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TestRecord.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Format.h"
#include "testkit/EngineTest.h"

using framework::save::SerializationManager;
using Mode = SerializationManager::ExistingFileResolveMode;

namespace {

class SerializationManagerTest : public testkit::EngineTest {
protected:
  // The parent folders are made first, since an output stream does not create them and would write
  // nothing.
  void Touch(const std::string& relative, const std::string& content = "old") {
    const auto path = dataDir() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content;
  }
  std::string Read(const std::string& relative) {
    std::string text;
    platform::ReadFile(dataDir() / relative, text, nullptr);
    return text;
  }
  std::set<std::string> Files() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir()))
      if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), dataDir()).string());
    return files;
  }
};

}  // namespace

TEST_F(SerializationManagerTest, IncrementPicksTheNextFreeName) {
  struct Case {
    std::vector<std::string> existing;
    std::string requested;
    std::string written;
  };
  // A number after the last underscore is raised by one and padded to four digits, so b_0007 gives
  // b_0008 and b_9999 gives b_10000. An underscore followed by letters, or one in the folder name,
  // does not start a number, so my_ab becomes my_ab_0001. Taken numbers are passed over: with b,
  // b_0001 and b_0002 present, the result is b_0003.
  const Case cases[] = {
      {{}, "a/b.save", "a/b.save"},
      {{"a/b.save"}, "a/b.save", "a/b_0001.save"},
      {{"a/b.save", "a/b_0001.save", "a/b_0002.save"}, "a/b.save", "a/b_0003.save"},
      {{"a/b_0007.save"}, "a/b_0007.save", "a/b_0008.save"},
      {{"a/my_ab.x"}, "a/my_ab.x", "a/my_ab_0001.x"},
      {{"my_dir/vault.save"}, "my_dir/vault.save", "my_dir/vault_0001.save"},
      {{"a/b_12345.save"}, "a/b_12345.save", "a/b_1235.save"},
      {{"a/b_9999.save"}, "a/b_9999.save", "a/b_10000.save"},
      {{"a/noext"}, "a/noext", "a/noext_0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested + " -> " + c.written);
    // The first case has no files to touch afterwards, so there the save has to make the data
    // directory itself as well.
    std::filesystem::remove_all(dataDir());
    for (const auto& file : c.existing) Touch(file);
    savetest::TestRecord record;
    ASSERT_TRUE(SerializationManager::SaveToJson(record, dataDir() / c.requested, Mode::Increment));
    EXPECT_EQ(Read(c.written), platform::json::Dump(record));
    for (const auto& file : c.existing) EXPECT_EQ(Read(file), "old");
    // Exactly one file more than before rules out a second, stray write.
    EXPECT_EQ(Files().size(), c.existing.size() + 1);
  }
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

TEST_F(SerializationManagerTest, IncrementGivesUpAfterAThousandCandidates) {
  Touch("b.save");
  // D4 pads to four digits, so this makes b_0001 to b_1000 and takes a thousand candidate names.
  // The save still succeeds, by overwriting the last one, b_1000, and leaves b_0999 as it was.
  for (int i = 1; i <= 1000; ++i) Touch("b_" + platform::Format::Int(i, "D4") + ".save");
  savetest::TestRecord record;
  ASSERT_TRUE(SerializationManager::SaveToJson(record, dataDir() / "b.save", Mode::Increment));
  EXPECT_TRUE(log().Contains("count OUT, more than 1000 file with same user name"));
  EXPECT_EQ(Read("b_1000.save"), platform::json::Dump(record));
  EXPECT_EQ(Read("b_0999.save"), "old");
}

TEST_F(SerializationManagerTest, ReplaceOverwritesAndCreatesMissingDirectories) {
  // The longer old text exposes a write that does not cut the file, since its tail would be left
  // behind the record.
  Touch("x/y/r.save", "previous content that is longer than the record");
  savetest::TestRecord record;
  record.level = 4;
  ASSERT_TRUE(SerializationManager::SaveToJson(record, dataDir() / "x/y/r.save", Mode::Replace));
  EXPECT_EQ(Read("x/y/r.save"), platform::json::Dump(record));
  ASSERT_TRUE(SerializationManager::SaveToJson(record, dataDir() / "new/deeper/r.save", Mode::Replace));
  EXPECT_EQ(Read("new/deeper/r.save"), platform::json::Dump(record));
}

TEST_F(SerializationManagerTest, IgnoreAndUnknownModesNeverWrite) {
  savetest::TestRecord record;
  for (Mode mode : {Mode::Ignore, static_cast<Mode>(9)}) {
    // Without this, the line logged for the first mode would satisfy the check for the second.
    log().Clear();
    EXPECT_FALSE(SerializationManager::SaveToJson(record, dataDir() / "free.save", mode));
    EXPECT_TRUE(log().Contains("[Save] Error, can not solve conflict with file path name " +
                               (dataDir() / "free.save").string()));
  }
  Touch("taken.save");
  EXPECT_FALSE(SerializationManager::SaveToJson(record, dataDir() / "taken.save", Mode::Ignore));
  EXPECT_EQ(Files(), (std::set<std::string>{"taken.save"}));
  EXPECT_EQ(Read("taken.save"), "old");
}

TEST_F(SerializationManagerTest, LoadFromJsonMakesAFreshRecordOrNothing) {
  savetest::TestRecord saved;
  saved.level = 9;
  saved.name = "nine";
  ASSERT_TRUE(SerializationManager::SaveToJson(saved, dataDir() / "r.save", Mode::Replace));
  auto loaded = SerializationManager::LoadFromJson<savetest::TestRecord>(dataDir() / "r.save");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->level, 9);
  EXPECT_EQ(loaded->name, "nine");
  EXPECT_EQ(SerializationManager::LoadFromJson<savetest::TestRecord>(dataDir() / "none.save"), nullptr);
  // An unparsable file gives a null pointer too, not a record with default values.
  Touch("bad.save", "{");
  EXPECT_EQ(SerializationManager::LoadFromJson<savetest::TestRecord>(dataDir() / "bad.save"), nullptr);
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at " + (dataDir() / "bad.save").string()));
}
