/*
 * Checks how a save file's path is built from directory mode, directory, name and extension, and
 * how numbered variants of a name are chosen. Most tests compare computed paths only; the last one
 * also puts real files into the test's data directory, because the search for a free name depends
 * on what exists there.
 */
#include "framework/save/FileConfiguration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestRecord.h"
#include "testkit/EngineTest.h"

using framework::save::DirectoryMode;
using framework::save::FileConfiguration;

namespace {

class FileConfigurationTest : public testkit::EngineTest {};

// The directories come first because ofstream does not create them. The temporary stream closes at
// the end of its statement, so the file exists on return.
void Touch(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "{}";
}

}  // namespace

TEST_F(FileConfigurationTest, PathsFollowTheDirectoryMode) {
  const std::filesystem::path data = dataDir();
  struct Case {
    FileConfiguration config;
    std::filesystem::path expected;
  };
  // An absolute directory wins even in relative mode, as when std::filesystem joins paths.
  // FullPath leaves "rel" relative instead of placing it under the data directory, and the
  // undefined mode 7 uses its directory as given.
  const Case cases[] = {
      {FileConfiguration(), data / "mySave.save"},
      {FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, "", "vault", "save"), data / "vault.save"},
      {FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, "slots/a", "p", "json"), data / "slots/a/p.json"},
      {FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, "/abs/dir", "p", "save"), "/abs/dir/p.save"},
      {FileConfiguration(DirectoryMode::FullPath, "/abs/dir", "p", "save"), "/abs/dir/p.save"},
      {FileConfiguration(DirectoryMode::FullPath, "rel", "p", "save"), "rel/p.save"},
      {FileConfiguration(static_cast<DirectoryMode>(7), "/other", "p", "save"), "/other/p.save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    EXPECT_EQ(c.config.GetFilePath(), c.expected);
  }
  EXPECT_EQ(FileConfiguration().fileDirectory(), data);
}

TEST_F(FileConfigurationTest, CreateByNameLandsInTheDataDirectory) {
  auto record = savetest::TestRecord::Create("vault");
  ASSERT_TRUE(record->saveFileConfig.has_value());
  EXPECT_EQ(record->saveFileConfig->directoryMode, DirectoryMode::RelativeToPersistentDataPath);
  EXPECT_EQ(record->saveFileConfig->GetFilePath(), dataDir() / "vault.save");
  EXPECT_FALSE(savetest::TestRecord::Create()->saveFileConfig.has_value());
  // Duplicate hands back the very same record, not a copy.
  EXPECT_EQ(&savetest::TestRecord::Duplicate(*record), record.get());
}

TEST_F(FileConfigurationTest, FullPathConstructorSplitsThePath) {
  // Only the last dot separates the extension, so "save.game.json" keeps "save.game" as its name.
  const FileConfiguration config(std::filesystem::path("/a/b/save.game.json"));
  EXPECT_EQ(config.directoryMode, DirectoryMode::FullPath);
  EXPECT_EQ(config.directory, "/a/b");
  EXPECT_EQ(config.fileName, "save.game");
  EXPECT_EQ(config.fileExtension, "json");
  EXPECT_EQ(config.GetFilePath(), "/a/b/save.game.json");
}

TEST_F(FileConfigurationTest, IterationNames) {
  // Iterations below 2 keep the plain name, so numbering starts with _0002. Padding is to four
  // digits, and 12345 keeps all five.
  const std::pair<int, const char*> cases[] = {{-1, "s"}, {0, "s"}, {1, "s"}, {2, "s_0002"}, {12, "s_0012"}, {12345, "s_12345"}};
  for (const auto& [iteration, expected] : cases) EXPECT_EQ(FileConfiguration::GetFileIterationName("s", iteration), expected);
}

TEST_F(FileConfigurationTest, CreateIterationFromResolvesTheDirectoryAndFindsTheFirstFreeName) {
  const FileConfiguration base(DirectoryMode::RelativeToPersistentDataPath, "slots", "game", "save");
  // The result holds the resolved directory in FullPath mode, so it no longer depends on the data
  // directory setting of its base.
  const FileConfiguration third = FileConfiguration::CreateIterationFrom(base, 3);
  EXPECT_EQ(third.directoryMode, DirectoryMode::FullPath);
  EXPECT_EQ(third.directory, (dataDir() / "slots").string());
  EXPECT_EQ(third.GetFilePath(), dataDir() / "slots/game_0003.save");

  // Passing -1 asks for the first free name: the plain one while nothing exists, then number 3
  // once the plain file and _0002 are taken.
  EXPECT_EQ(FileConfiguration::CreateIterationFrom(base, -1).GetFilePath(), dataDir() / "slots/game.save");
  Touch(dataDir() / "slots/game.save");
  Touch(dataDir() / "slots/game_0002.save");
  EXPECT_EQ(FileConfiguration::CreateIterationFrom(base, -1).GetFilePath(), dataDir() / "slots/game_0003.save");
}
