/*
 * Checks the player's saved record: its exact file text, its limits, and how it behaves when the
 * file is missing, corrupt, unreadable or written by a process that is killed. A session starts by
 * creating the singletons and then loading through SaveMaster, and the tests change the live
 * record and compare it with the file or with a second record loaded from it. Restart tests reset
 * the engine, the statics and the settings assets but keep the data folder, so only the file
 * carries state over. The last tests guard the file itself: where it may lie, what is kept of a
 * bad one, and when it must not be overwritten.
 */
#include "game/core/PlayerSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "platform/base/FileLayer.h"
#include "platform/base/FileSystem.h"
#include "platform/base/SettingsAssets.h"
#include "testkit/EngineTest.h"

using namespace game::core;

namespace {

// A fixed clock makes the date text predictable, here "03/07/2024 18:05:09". The same value is
// what an unreadable date falls back to.
constexpr LocalDateTime kNow{2024, 3, 7, 18, 5, 9};

class PlayerSaveTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SerializedDate::SetNowSource([] { return kNow; });
  }
  std::filesystem::path FilePath() { return dataDir() / "PlayerSave.save"; }
  std::string ReadFile() {
    std::string text;
    platform::ReadFile(FilePath(), text, nullptr);
    return text;
  }
  // A new run of the application: the engine and every in-memory static start over.
  void StartSession() {
    // The bootstrap sets up the SaveMaster instance that LoadAll then works on, so the order
    // matters.
    framework::app::SingletonBootstrap::BeforeFirstScene();
    SaveMaster::LoadAll();
  }
  // Valid only after StartSession has found the SaveMaster resource; without it PlayerSave()
  // returns null.
  static PlayerSave& Record() { return *SaveMaster::PlayerSave(); }
};

// Compared as text, not as parsed JSON, so key order, spacing and default values are all fixed by
// it.
constexpr const char* kFreshFile =
    R"({"saveConfig":{"directoryMode":0,"directory":"","fileName":"PlayerSave","fileExtension":"save"},)"
    R"("SessionCount":0,"LastTimePlayed":{"sDate":"03/07/2024 18:05:09"},"SceneToLoad":0,"LevelToLoad":0,)"
    R"("NeedToResetEquipmentProgress":0,"Gun":10,"Ammo":10,"Magazine":10,"Money":0,"GunLevel":1,"AmmoLevel":1,)"
    R"("MagazineLevel":1})";

}  // namespace

TEST_F(PlayerSaveTest, AFreshRecordWritesExactlyThisFile) {
  StartSession();
  ASSERT_NE(SaveMaster::Instance(), nullptr);
  // With LevelToLoad at 0, true gives the level counted from one and false the stored value.
  EXPECT_EQ(Record().GetCurrentLevel(true), 1);
  EXPECT_EQ(Record().GetCurrentLevel(false), 0);
  EXPECT_FALSE(std::filesystem::exists(FilePath())) << "a failed load writes nothing";
  ASSERT_TRUE(Record().Save());
  EXPECT_EQ(ReadFile(), kFreshFile);
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(PlayerSaveTest, TwoSessionsCountTwo) {
  auto session = [&] {
    StartSession();
    Record().SessionCount += 1;
    Record().LastTimePlayed.Set(SerializedDate::Now());
    Record().Save();
  };
  session();
  EXPECT_EQ(Record().SessionCount, 1);

  // Together these three calls stand for the end of the process. The file stays on disk, and the
  // null Instance below shows that nothing in memory was carried over.
  RestartEngine();
  platform::StaticResets::RunAll();
  platform::SettingsAssets::Reset();
  EXPECT_EQ(SaveMaster::Instance(), nullptr);
  // Another time than in the first session, so the date read back at the end can only come from
  // the second save.
  SerializedDate::SetNowSource([] { return LocalDateTime{2024, 3, 8, 9, 0, 0}; });
  session();
  EXPECT_EQ(Record().SessionCount, 2);
  const PlayerSave* fromFile = nullptr;
  // A separate record reads the file, since checking Record() would only show what is in memory.
  // It needs the same saveConfig to find the same file.
  auto reread = PlayerSave::Create();
  reread->saveConfig = Record().saveConfig;
  ASSERT_TRUE(reread->Load());
  fromFile = reread.get();
  EXPECT_EQ(fromFile->SessionCount, 2);
  EXPECT_EQ(fromFile->LastTimePlayed.sDate, "03/08/2024 09:00:00");
}

TEST_F(PlayerSaveTest, AMissingSaveMasterResourceLeavesItNone) {
  // Points the settings at a folder that does not exist. Starting up without the resource is
  // silent; only LoadAll logs that it is missing.
  platform::SettingsAssets::SetRoot(dataDir() / "no-assets");
  framework::app::SingletonBootstrap::BeforeFirstScene();
  EXPECT_EQ(SaveMaster::Instance(), nullptr);
  EXPECT_EQ(SaveMaster::PlayerSave(), nullptr);
  EXPECT_TRUE(log().Messages().empty());
  SaveMaster::LoadAll();
  EXPECT_TRUE(log().Contains("SaveMaster is missing"));
}

TEST_F(PlayerSaveTest, PricesAndLevelsByKind) {
  StartSession();
  PlayerSave& r = Record();
  // Every field gets a different number, so a price or level taken from the wrong kind would show.
  r.Gun = 11;
  r.Ammo = 12;
  r.Magazine = 13;
  r.GunLevel = 4;
  r.AmmoLevel = 5;
  r.MagazineLevel = 6;
  // Values outside the three kinds, here 3 and -1, have price 0 and level 0.
  const auto outside = static_cast<ITEM_TYPE>(3);
  const std::tuple<ITEM_TYPE, int, int> cases[] = {
      {ITEM_TYPE::WEAPON, 11, 4}, {ITEM_TYPE::AMMO, 12, 5}, {ITEM_TYPE::MAGAZINE, 13, 6}, {outside, 0, 0},
      {static_cast<ITEM_TYPE>(-1), 0, 0}};
  for (const auto& [type, price, level] : cases) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(r.GetPrice(type), price);
    EXPECT_EQ(r.GetEquipLevel(type), level);
  }

  // The second argument is added to the price and does not replace it: 12 + 5 = 17.
  r.UpdatePrice(ITEM_TYPE::AMMO, 5);
  EXPECT_EQ(r.Ammo, 17);
  // Deleted so that its return proves a save. An unknown kind changes no price, but the record is
  // still written.
  std::filesystem::remove(FilePath());
  r.UpdatePrice(outside, 100);
  EXPECT_EQ(std::make_tuple(r.Gun, r.Ammo, r.Magazine), std::make_tuple(11, 17, 13));
  EXPECT_TRUE(std::filesystem::exists(FilePath())) << "saved in every case";
}

TEST_F(PlayerSaveTest, SpendMoneySavesAndMayGoNegativeButAFileNeverHoldsNegativeMoney) {
  StartSession();
  Record().Money = 5;
  Record().SpendMoney(8);
  // Debt is allowed in memory, and -3 is also what gets written. The limit is applied on loading,
  // where the value becomes 0 with a warning.
  EXPECT_EQ(Record().Money, -3);
  auto reread = PlayerSave::Create();
  reread->saveConfig = Record().saveConfig;
  ASSERT_TRUE(reread->Load());
  EXPECT_EQ(reread->Money, 0);
  EXPECT_TRUE(log().Contains("Money -3 in " + FilePath().string() + " is out of range; using 0"));
}

// Signed overflow is undefined in C++, so every sum here must stop at the limit of the type rather
// than wrap.
TEST_F(PlayerSaveTest, CountersAndMoneySaturateInsteadOfWrapping) {
  StartSession();
  PlayerSave& r = Record();
  r.SessionCount = INT32_MAX;
  r.CountSession();
  EXPECT_EQ(r.SessionCount, INT32_MAX);
  r.LevelToLoad = PlayerSave::kMaxLevelToLoad;
  r.AdvanceLevel();
  EXPECT_EQ(r.LevelToLoad, PlayerSave::kMaxLevelToLoad);
  EXPECT_EQ(r.GetCurrentLevel(true), INT32_MAX);
  r.Money = INT32_MAX - 5;
  r.AddMoney(10);
  EXPECT_EQ(r.Money, INT32_MAX);
  // Spending a negative amount adds money, so it needs the upper limit as well.
  r.SpendMoney(-10);
  EXPECT_EQ(r.Money, INT32_MAX);
  r.UpdatePrice(ITEM_TYPE::WEAPON, INT32_MAX);
  EXPECT_EQ(r.Gun, INT32_MAX);
  r.Money = INT32_MIN + 1;
  // One above the minimum, less 5, would go past the lower end and stops at INT32_MIN.
  r.SpendMoney(5);
  EXPECT_EQ(r.Money, INT32_MIN);
  ExpectOnlyInfoLogs();
}

TEST_F(PlayerSaveTest, NegativeValuesInTheFileAreClampedWithAWarningNamingTheKey) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // session loads it.
  std::ofstream(FilePath()) << R"({"Money":-5,"LevelToLoad":-2147483648,"SessionCount":-1,"SceneToLoad":-3,)"
                               R"("GunLevel":0,"AmmoLevel":-7,"MagazineLevel":2,"Gun":12})";
  StartSession();
  const PlayerSave& r = Record();
  EXPECT_EQ(std::make_tuple(r.Money, r.LevelToLoad, r.SessionCount, r.SceneToLoad),
            std::make_tuple(0, 0, 0, 0));
  // Levels of equipment start at 1, so 0 and -7 both become 1, while the valid 2 and 12 are left
  // alone.
  EXPECT_EQ(std::make_tuple(r.GunLevel, r.AmmoLevel, r.MagazineLevel, r.Gun), std::make_tuple(1, 1, 2, 12));
  for (const char* key : {"Money -5", "LevelToLoad -2147483648", "SessionCount -1", "SceneToLoad -3", "GunLevel 0",
                          "AmmoLevel -7"})
    EXPECT_TRUE(log().Contains(key)) << key;
  // Six of the eight values are out of range, and each gives one warning of its own.
  EXPECT_EQ(log().Count(platform::LogType::Warning), 6);
}

TEST_F(PlayerSaveTest, AResetKeepsTheEquipmentResetFlag) {
  StartSession();
  PlayerSave& r = Record();
  // The flag is the one value that must outlast a reset. The other fields are set away from their
  // defaults so that the reset can be seen.
  r.NeedToResetEquipmentProgress = 1;
  r.Money = 50;
  r.LevelToLoad = 4;
  r.GunLevel = 3;
  r.SaveInEditor();
  EXPECT_TRUE(r.IsResetEquipmentProgress());

  std::ofstream(FilePath()) << "{";  // a corrupt file: the load resets
  r.LoadInEditor();
  // The file now holds only "{", so the 1 must come from the record in memory, while money and
  // levels return to their fresh values.
  EXPECT_EQ(r.NeedToResetEquipmentProgress, 1);
  EXPECT_EQ(r.Money, 0);
  EXPECT_EQ(r.LevelToLoad, 0);
  EXPECT_EQ(r.GunLevel, 1);
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at " + FilePath().string()));
  r.DeleteFileInEditor();
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(PlayerSaveTest, SerializedDateUsesOneFixedFormat) {
  SerializedDate date;
  date.Set({2031, 12, 1, 7, 4, 0});
  EXPECT_EQ(date.sDate, "12/01/2031 07:04:00");
  EXPECT_EQ(date.Get(), (LocalDateTime{2031, 12, 1, 7, 4, 0}));

  LocalDateTime parsed;
  // Month and hour may have one digit when read, although they are written with two. The date also
  // needs a leap year to be valid.
  EXPECT_TRUE(SerializedDate::TryParse("2/29/2024 9:05:01", parsed));
  EXPECT_EQ(parsed, (LocalDateTime{2024, 2, 29, 9, 5, 1}));
  // Among these are 29 February in a year that is not a leap year, month 13, hour 24, year-first
  // order, trailing text and a two-digit year.
  for (const char* bad : {"", "02/29/2023 00:00:00", "13/01/2024 00:00:00", "01/01/2024 24:00:00",
                          "2024-01-01 00:00:00", "01/01/2024 00:00:00 PM", "01/01/24 00:00:00"}) {
    SCOPED_TRACE(bad);
    // Cleared each round, so that a message about an earlier text cannot satisfy the check.
    log().Clear();
    date.sDate = bad;
    EXPECT_EQ(date.Get(), kNow);
    EXPECT_TRUE(log().Contains(std::string("cant parse ") + bad));
  }
}

// A child process saves without pause and is killed at a random moment. Whatever the moment, the
// file must hold one whole record, either the old or the new.
TEST_F(PlayerSaveTest, AKilledWriterNeverLeavesATornFile) {
  StartSession();
  PlayerSave& record = Record();
  ASSERT_TRUE(record.Save());
  std::set<std::string> expectedKeys;
  const platform::json::Json fresh = platform::json::ToJson(record);
  for (const auto& item : fresh.items()) expectedKeys.insert(item.key());

  // A fixed seed, so every run on the same standard library draws the same delays, between 1 and
  // 20 milliseconds.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(1000, 20000);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // Ends the child after ten seconds should the parent die before killing it, as the loop
      // below never stops.
      alarm(10);
      for (int32_t i = 1;; ++i) {
        // Both fields get the same number before each save, so a file mixed from two saves would
        // show as a difference between them. The parent's record does not change, because fork
        // gives the child its own copy of memory.
        record.Money = i;
        record.SessionCount = i;
        record.Save();
      }
    }
    usleep(static_cast<useconds_t>(delayMicros(random)));
    // SIGKILL cannot be caught, so the child gets no chance to finish a write or tidy up.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Any other ending, such as a crash or the alarm, would mean the child was not stopped in the
    // middle of its work.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    platform::json::Json json;
    ASSERT_TRUE(platform::json::Parse(ReadFile(), json, nullptr)) << ReadFile();
    std::set<std::string> keys;
    for (const auto& item : json.items()) keys.insert(item.key());
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(json["Money"], json["SessionCount"]);

    auto reread = PlayerSave::Create();
    reread->saveConfig = record.saveConfig;
    EXPECT_TRUE(reread->Load());

    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
      temporaries += entry.path().filename() != "PlayerSave.save";
    // A killed save may leave one temporary file behind, but over ten rounds they must not pile
    // up.
    EXPECT_LE(temporaries, 1);
  }
  EXPECT_EQ(log().Count(platform::LogType::Error), 0);
}

TEST_F(PlayerSaveTest, TheFilesOwnSaveConfigNeverMovesTheRecord) {
  const std::filesystem::path outside = dataDir().parent_path() / "escaped";
  // Locations that a file might claim for itself: an absolute folder, steps up out of the data
  // folder, an empty name, and a name without a folder. The checks below look where these would
  // lead, for example "../../x" with "p" to x/p.save two levels up.
  const std::string crafted[] = {
      R"({"directoryMode":1,"directory":")" + outside.string() + R"(","fileName":"PlayerSave","fileExtension":"save"})",
      R"({"directoryMode":0,"directory":"../escaped","fileName":"PlayerSave","fileExtension":"save"})",
      R"({"directoryMode":0,"directory":"../../x","fileName":"p","fileExtension":"save"})",
      R"({"directoryMode":0,"directory":"","fileName":"","fileExtension":""})",
      R"({"directoryMode":1,"directory":"","fileName":"here","fileExtension":"save"})",
  };
  for (const std::string& config : crafted) {
    SCOPED_TRACE(config);
    RestartEngine();
    platform::StaticResets::RunAll();
    platform::SettingsAssets::Reset();
    std::ofstream(FilePath()) << R"({"saveConfig":)" << config << R"(,"Money":7})";
    StartSession();
    // The other values of such a file are still read; only its saveConfig is not followed. The
    // next save therefore goes back to the same path.
    EXPECT_EQ(Record().Money, 7);
    Record().Money = 8;
    ASSERT_TRUE(Record().Save());
    EXPECT_NE(ReadFile().find(R"("Money":8)"), std::string::npos) << ReadFile();
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists("here.save"));
    EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path().parent_path() / "x" / "p.save"));
  }
  ExpectOnlyInfoLogs();
}

TEST_F(PlayerSaveTest, ADesignerLocationOutsideTheDataFolderIsRefused) {
  const std::filesystem::path outside = dataDir().parent_path() / "elsewhere";
  // Here the location is set on the record itself. "a/../.." begins inside the data folder but
  // resolves to its parent, so the path has to be resolved before it is judged.
  for (const auto& config :
       {framework::save::FileConfiguration(framework::save::DirectoryMode::FullPath, outside.string(), "p", "save"),
        framework::save::FileConfiguration(framework::save::DirectoryMode::RelativeToPersistentDataPath, "..", "p", "save"),
        framework::save::FileConfiguration(framework::save::DirectoryMode::RelativeToPersistentDataPath, "a/../..", "p", "save"),
        framework::save::FileConfiguration(framework::save::DirectoryMode::RelativeToPersistentDataPath, "", "", "")}) {
    SCOPED_TRACE(config.GetFilePath().string());
    log().Clear();
    auto record = PlayerSave::Create();
    record->saveConfig = config;
    EXPECT_FALSE(record->Save());
    EXPECT_FALSE(record->Load());
    EXPECT_TRUE(log().Contains("is not a file inside the data folder"));
    EXPECT_FALSE(std::filesystem::exists(outside));
  }
  // Where the ".." and "a/../.." cases would have written.
  EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "p.save"));
  // A full path is accepted as long as it lies inside the data folder, and Save creates the
  // missing "sub" folder.
  auto inside = PlayerSave::Create();
  inside->saveConfig = framework::save::FileConfiguration(framework::save::DirectoryMode::FullPath,
                                                          (dataDir() / "sub").string(), "p", "save");
  EXPECT_TRUE(inside->Save());
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "sub/p.save"));
}

TEST_F(PlayerSaveTest, ACorruptRecordIsKeptBesideItTheNewestThreeOnly) {
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    RestartEngine();
    platform::StaticResets::RunAll();
    platform::SettingsAssets::Reset();
    // The run number makes each bad file different, so the texts kept at the end show which runs
    // they came from.
    std::ofstream(FilePath()) << R"({"Money":5,"Gun":)" << run << "x}";
    log().Clear();
    StartSession();
    // The 5 before the error is not used: a file that fails to parse gives nothing, and the record
    // starts fresh.
    EXPECT_EQ(Record().Money, 0);
    EXPECT_TRUE(log().Contains("parse error")) << log().Messages().front().second;
    // Counted from one, the "x" is byte 19 of {"Money":5,"Gun":0x}, right after the digit at byte
    // 18.
    EXPECT_TRUE(log().Contains("(byte 19)")) << log().Messages().front().second;
    ASSERT_TRUE(Record().Save());
  }
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("PlayerSave.save.corrupt-")) {
      std::string text;
      platform::ReadFile(entry.path(), text, nullptr);
      kept.push_back(text);
    }
  }
  // Directory order is unspecified, so the texts are sorted before comparing. Runs 2, 3 and 4
  // remain and the copies from 0 and 1 are gone.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{R"({"Money":5,"Gun":2x})", R"({"Money":5,"Gun":3x})", R"({"Money":5,"Gun":4x})"}));
}

// Refuses to open one file for reading, as the system does without read permission.
struct DeniedRead : platform::FileLayer {
  std::string path;
  int Open(const char* p, int flags, mode_t mode) override {
    // O_ACCMODE masks out flags such as O_CREAT and leaves the access mode. Only read-only opens
    // of this path fail, so writing it would still be possible.
    if (path == p && (flags & O_ACCMODE) == O_RDONLY) {
      errno = EACCES;
      return -1;
    }
    return FileLayer::Open(p, flags, mode);
  }
};

TEST_F(PlayerSaveTest, AFileThatCannotBeReadIsNeverOverwritten) {
  std::ofstream(FilePath()) << R"({"Money":77})";
  DeniedRead denied;
  denied.path = FilePath().string();
  platform::FileLayer::Install(&denied);
  StartSession();
  EXPECT_TRUE(log().Contains("Permission denied; it is kept, and this record is not saved in this run"));
  Record().Money = 1;
  // The layer does not block writing, so this refusal comes from the record, which must not
  // replace contents it could not read.
  EXPECT_FALSE(Record().Save());
  // Removes the layer before denied goes out of scope, and lets the file be read again.
  platform::FileLayer::Install(nullptr);
  EXPECT_EQ(ReadFile(), R"({"Money":77})");
  // Once the file reads again, the record loads and saves as usual.
  Record().Load();
  // A load that succeeds brings back the 77, dropping the 1 set in memory, and ends the ban on
  // saving.
  EXPECT_EQ(Record().Money, 77);
  Record().Money = 2;
  EXPECT_TRUE(Record().Save());
}
