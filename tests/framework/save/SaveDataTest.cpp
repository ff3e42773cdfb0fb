/*
 * Runs records through real files in the test's data folder and checks what a save writes, what a
 * load takes back and what happens to a file that can't be used. Most tests prepare the disk with
 * Write or the record with Fill, call Save or Load, and then compare the fields, the hooks the
 * record noted and the captured log. A load that finds no usable file resets the record, and an
 * unusable file is moved to a "corrupt" copy beside it, which CorruptCopies looks up.
 */
#include "framework/save/SaveData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "TestRecord.h"
#include "framework/save/ScriptableSaveData.h"
#include "platform/base/FileSystem.h"
#include "testkit/EngineTest.h"

using savetest::TestRecord;

namespace {

// The helpers build on the same data folder and the extension "save", so a record created with
// just a name and a helper given that name meet at one file. CorruptCopies spells the extension
// out again in its prefix, so both places must change together.
class SaveDataTest : public testkit::EngineTest {
protected:
  std::filesystem::path PathOf(const std::string& name) { return dataDir() / (name + ".save"); }
  std::vector<std::filesystem::path> CorruptCopies(const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
      if (entry.path().filename().string().starts_with(name + ".save.corrupt-")) found.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the result the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
  }
  // The temporary stream is destroyed at the end of the statement, so the content is flushed and
  // closed before a following Load opens the file.
  void Write(const std::string& name, const std::string& content) { std::ofstream(PathOf(name)) << content; }
  // The success flag is dropped, so this suits callers whose comparison fails anyway when nothing
  // was read.
  std::string Read(const std::string& name) {
    std::string text;
    platform::ReadFile(PathOf(name), text, nullptr);
    return text;
  }
  // A record whose every field differs from both the defaults and the reset values.
  static void Fill(TestRecord& r) {
    r.level = 7;
    r.name = "seven";
    // 0.25 is exact in binary, which lets the tests compare it with == and find it as "0.25" in
    // the JSON text.
    r.speed = 0.25f;
    r.flag = true;
    r.list = {1, 2};
    r.inner.a = 5;
    r.inner.b = "y";
  }
};

}  // namespace

TEST_F(SaveDataTest, SaveThenLoadRoundTripsEveryFieldAndRunsTheHooksInOrder) {
  auto saved = TestRecord::Create("r");
  Fill(*saved);
  ASSERT_TRUE(saved->Save());
  // Pins the format on disk. A load keeps the old field when a key is absent, so renaming a key
  // would silently lose that value from existing files.
  EXPECT_EQ(Read("r"),
            R"({"level":7,"name":"seven","speed":0.25,"flag":true,"list":[1,2],"inner":{"a":5,"b":"y"}})");
  EXPECT_EQ(saved->hooks, (std::vector<std::string>{"OnBeforeSave", "OnAfterSave"}));

  // A second record is used so that its values can only have come from the file.
  auto loaded = TestRecord::Create("r");
  ASSERT_TRUE(loaded->Load());
  EXPECT_EQ(platform::json::Dump(*loaded), platform::json::Dump(*saved));
  EXPECT_EQ(loaded->hooks, (std::vector<std::string>{"OnBeforeLoad", "OnAfterLoad"}));
  EXPECT_EQ(log().Messages().size(), 0u);
}

TEST_F(SaveDataTest, AnUnusableFileResetsTheRecordAndTheNextSaveWritesAGoodFile) {
  struct Case {
    const char* label;
    bool exists;
    std::string content;
    bool logsError;
  };
  // This text has 85 characters, so the "truncated" case keeps the first 42 and ends inside the
  // key "flag".
  const std::string good = R"({"level":3,"name":"three","speed":2.0,"flag":false,"list":[],"inner":{"a":1,"b":"x"}})";
  // Only the missing file logs nothing: having no save yet is a normal start. The binary case
  // passes its length, 4, because it begins with a zero byte and would otherwise become an empty
  // string.
  const Case cases[] = {
      {"missing", false, "", false},
      {"empty", true, "", true},
      {"truncated", true, good.substr(0, good.size() / 2), true},
      {"opening brace", true, "{", true},
      {"not JSON", true, "level=3", true},
      {"binary garbage", true, std::string("\x00\xff\x13{", 4), true},
      {"array root", true, "[1,2,3]", true},
      {"number root", true, "42", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The previous round ended with a good save and may have left a corrupt copy. Either would
    // spoil this round: the "missing" case would load, and the count of copies would be off.
    std::filesystem::remove(PathOf("r"));
    for (const auto& kept : CorruptCopies("r")) std::filesystem::remove(kept);
    if (c.exists) Write("r", c.content);
    log().Clear();

    auto record = TestRecord::Create("r");
    // Filled first, so that a field changed by ResetData can be told from one the failed load left
    // alone.
    Fill(*record);
    EXPECT_FALSE(record->Load());
    EXPECT_EQ(record->hooks, (std::vector<std::string>{"OnBeforeLoad", "ResetData", "OnAfterLoad"}));
    EXPECT_EQ(record->level, -1);
    EXPECT_EQ(record->name, "reset");
    EXPECT_EQ(record->speed, 0.25f);  // not touched by this record's reset
    if (c.logsError) {
      EXPECT_EQ(log().Count(platform::LogType::Error), 1);
      EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at " + PathOf("r").string()));
      // The bad file is kept beside the record, and the log says why.
      EXPECT_FALSE(std::filesystem::exists(PathOf("r")));
      const auto kept = CorruptCopies("r");
      ASSERT_EQ(kept.size(), 1u);
      std::string text;
      ASSERT_TRUE(platform::ReadFile(kept[0], text, nullptr));
      EXPECT_EQ(text, c.content);
      EXPECT_TRUE(log().Contains("; kept as " + kept[0].filename().string()));
      // An array or a number is valid JSON, so it passes the parser and is refused for its root
      // type. The empty file counts as a parse error.
      if (c.content.starts_with('[') || c.content == "42") EXPECT_TRUE(log().Contains("does not hold a JSON object"));
      else EXPECT_TRUE(log().Contains("parse error")) << log().Messages().front().second;
    } else {
      EXPECT_TRUE(log().Messages().empty());
      EXPECT_FALSE(std::filesystem::exists(PathOf("r")));  // a failed load writes nothing
    }

    ASSERT_TRUE(record->Save());
    auto reloaded = TestRecord::Create("r");
    EXPECT_TRUE(reloaded->Load());
    EXPECT_EQ(platform::json::Dump(*reloaded), platform::json::Dump(*record));
  }
}

TEST_F(SaveDataTest, AFileAboveTheSizeLimitIsRefusedBeforeParsingAndKeptAside) {
  // The text around the x's adds 21 bytes, so the file has 16777237 bytes against a limit of
  // 16777216. It is valid JSON, so only the size can be the reason for refusing it.
  Write("r", R"({"level":3,"name":")" + std::string(platform::kMaxReadFileBytes, 'x') + R"("})");
  auto record = TestRecord::Create("r");
  EXPECT_FALSE(record->Load());
  EXPECT_TRUE(log().Contains("is larger than the limit of 16777216 bytes; kept as r.save.corrupt-"));
  EXPECT_EQ(CorruptCopies("r").size(), 1u);
  EXPECT_TRUE(record->Save());
}

// Only copies named as the loader names them count toward the three kept: a player's own
// "r.save.corrupt-notes" is never deleted and never holds a slot.
TEST_F(SaveDataTest, PruningKeepsTheNewestThreeCopiesOfTheLoadersOwnFormOnly) {
  // Each name misses the loader's form, eight digits, a dash, six digits and an optional counter,
  // by a little: a trailing letter, digits split seven and seven, a counter with a leading zero,
  // or the counter 1.
  const std::vector<std::string> others = {"r.save.corrupt-notes", "r.save.corrupt-backup",
                                           "r.save.corrupt-20200101-000000x", "r.save.corrupt-2020010-1000000",
                                           "r.save.corrupt-20200101-000000-01", "r.save.corrupt-20200101-000000-1"};
  for (const std::string& name : others) std::ofstream(dataDir() / name) << "mine";
  // These three and the copy made by the load below are four, one too many, so exactly one goes.
  // The name without a counter is older than the same time with "-2".
  const std::vector<std::string> older = {"r.save.corrupt-20200101-000000", "r.save.corrupt-20200101-000000-2",
                                          "r.save.corrupt-20200102-000000"};
  for (const std::string& name : older) std::ofstream(dataDir() / name) << "old";
  Write("r", "{");
  EXPECT_FALSE(TestRecord::Create("r")->Load());
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(dataDir() / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dataDir() / older[0]));  // the oldest of the loader's own
  EXPECT_TRUE(std::filesystem::exists(dataDir() / older[1]));
  EXPECT_TRUE(std::filesystem::exists(dataDir() / older[2]));
  EXPECT_EQ(CorruptCopies("r").size(), others.size() + 3);
}

// A path the system cannot check says why, instead of "not a file inside the data folder".
TEST_F(SaveDataTest, APathThatCannotBeCheckedSaysWhy) {
  // With the extension the name has 305 bytes, above the 255 that common file systems allow for
  // one name.
  auto longName = TestRecord::Create(std::string(300, 'n'));
  EXPECT_FALSE(longName->Save());
  EXPECT_FALSE(longName->Load());
  EXPECT_TRUE(log().Contains("' cannot be used: the name is too long"));
  EXPECT_FALSE(log().Contains("not a file inside the data folder"));

  // A data folder with mode 000; as root (who passes every permission) checked by a child that
  // drops to an unprivileged user.
  Write("r", R"({"level":3})");
  std::filesystem::permissions(dataDir(), std::filesystem::perms::none);
  // Giving up root can't be undone within a process, so a child does it. Expectations failing
  // there would not reach the parent, so the child answers by exit code: 0 as expected, 1 wrong
  // result, 2 privileges not dropped. _exit also keeps it from running the fixture's teardown on
  // the shared folder.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer root, changing the group is not permitted.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // The child starts with a copy of the parent's log, which already holds the messages about the
    // long name.
    log().Clear();
    auto record = TestRecord::Create("r");
    const bool refused = !record->Load() && !record->Save();
    _exit(refused && log().Contains("r.save' cannot be used: permission denied") &&
                  !log().Contains("not a file inside the data folder")
              ? 0
              : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Restored before the assertion below can leave the test, and before Read needs to enter the
  // folder.
  std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read("r"), R"({"level":3})");
}

TEST_F(SaveDataTest, KeysOfTheWrongTypeKeepTheirFieldsWhileTheOthersLoad) {
  // Wrong here are a string for level, a boolean for speed, a string as second list element and a
  // fraction for the integer inner.a. The unknown key "extra" is ignored and not reported.
  Write("r", R"({"level":"high","name":"loaded","speed":true,"flag":true,"list":[1,"two"],"inner":{"a":2.5,"b":"z"},"extra":1})");
  auto record = TestRecord::Create("r");
  Fill(*record);
  EXPECT_TRUE(record->Load());
  EXPECT_EQ(record->level, 7);
  EXPECT_EQ(record->speed, 0.25f);
  EXPECT_EQ(record->list, (std::vector<int32_t>{1, 2}));
  // The decision is made per field, not per object: inner.a keeps 5 while its neighbour inner.b
  // loads "z".
  EXPECT_EQ(record->inner.a, 5);
  EXPECT_EQ(record->name, "loaded");
  EXPECT_TRUE(record->flag);
  EXPECT_EQ(record->inner.b, "z");
  // No ResetData: a file with some bad keys still counts as loaded, with one warning that names
  // them all.
  EXPECT_EQ(record->hooks, (std::vector<std::string>{"OnBeforeLoad", "OnAfterLoad"}));
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
  ASSERT_EQ(log().Count(platform::LogType::Warning), 1);
  EXPECT_TRUE(log().Contains(PathOf("r").string() + ": level, speed, list[1], inner.a"));
}

// A load merges into the record as it stands and does not reset it first, so a key absent from an
// older file leaves whatever the field held before.
TEST_F(SaveDataTest, MissingKeysKeepTheirPreLoadValues) {
  Write("r", R"({"name":"partial","inner":{"b":"q"}})");
  auto record = TestRecord::Create("r");
  Fill(*record);
  EXPECT_TRUE(record->Load());
  EXPECT_EQ(record->name, "partial");
  EXPECT_EQ(record->inner.b, "q");
  EXPECT_EQ(record->level, 7);
  EXPECT_EQ(record->speed, 0.25f);
  EXPECT_TRUE(record->flag);
  EXPECT_EQ(record->list, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(record->inner.a, 5);
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(SaveDataTest, DeleteFileRemovesOnlyTheFile) {
  auto record = TestRecord::Create("r");
  record->DeleteFile();  // no file: nothing happens
  EXPECT_TRUE(log().Messages().empty());
  Fill(*record);
  ASSERT_TRUE(record->Save());
  record->DeleteFile();
  EXPECT_FALSE(std::filesystem::exists(PathOf("r")));
  EXPECT_EQ(record->level, 7);
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(SaveDataTest, AWriteFailureIsLoggedWithThePathAndReported) {
  Write("blocker", "a file where a directory should be");
  // The configured directory is a regular file, so no folder can be made there. Unlike permission
  // bits, this stops root too.
  auto record = TestRecord::Create(
      framework::save::FileConfiguration(framework::save::DirectoryMode::FullPath, PathOf("blocker").string(), "r", "save"));
  EXPECT_FALSE(record->Save());
  // OnAfterSave runs after a failed save as well, so a hook must not take it as proof that the
  // file was written.
  EXPECT_EQ(record->hooks, (std::vector<std::string>{"OnBeforeSave", "OnAfterSave"}));
  EXPECT_TRUE(log().Contains("[Save] Error, fail to save file at " + (PathOf("blocker") / "r.save").string()));
  EXPECT_EQ(Read("blocker"), "a file where a directory should be");
}

TEST_F(SaveDataTest, ARecordWithoutLocationIsRefused) {
  auto record = TestRecord::Create();
  EXPECT_FALSE(record->Save());
  EXPECT_FALSE(record->Load());
  EXPECT_EQ(log().Count(platform::LogType::Error), 2);
  EXPECT_TRUE(log().Contains("[Save] Error, the record has no file configuration"));
  EXPECT_TRUE(std::filesystem::is_empty(dataDir()));
}

TEST_F(SaveDataTest, ScriptableSaveDataUsesItsDesignerConfiguration) {
  auto record = framework::save::ScriptableSaveData::Create();
  record->SetSaveConfig(framework::save::FileConfiguration(framework::save::DirectoryMode::RelativeToPersistentDataPath,
                                                           "designer", "level", "dat"));
  record->currentLevel = 12;
  record->SaveInEditor();
  const auto path = dataDir() / "designer/level.dat";
  std::string text;
  ASSERT_TRUE(platform::ReadFile(path, text, nullptr));
  // The configuration is a field of the record and is stored with it; directoryMode is written as
  // its number, 0 for the relative mode.
  EXPECT_EQ(text, R"({"saveConfig":{"directoryMode":0,"directory":"designer","fileName":"level","fileExtension":"dat"},"currentLevel":12})");

  // Changed in memory so that a load that did nothing would show as 3 instead of 12.
  record->currentLevel = 3;
  record->LoadInEditor();
  EXPECT_EQ(record->currentLevel, 12);
  record->DeleteFileInEditor();
  // With the file gone the load falls back to the reset, which sets the level to 0.
  record->LoadInEditor();
  EXPECT_EQ(record->currentLevel, 0);
}
