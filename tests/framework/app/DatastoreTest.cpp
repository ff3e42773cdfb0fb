/*
 * Checks how a store of elements is written to and read from a save file named after its saveName.
 * Each element turns its state into JSON text, and the store keeps that text beside the element's
 * guid, so one unreadable element does not spoil the others. Initialize() has to run first: it
 * reads the file and hands each saved state to the element with the same guid. The name rules are
 * tested against other records in the same folder, and the generated identifiers against the
 * game's random sequence.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "framework/app/Datastore.h"
#include "framework/save/ScriptableSaveData.h"
#include "platform/base/IdRandom.h"
#include "platform/base/Random.h"
#include "testkit/EngineTest.h"

using namespace framework::app;

namespace {

// The names and order given in VisitFields are the keys and order in the saved text, so changing
// them breaks the exact file comparison below.
struct DoorState {
  bool open = false;
  int32_t visits = 0;
  template <class V>
  void VisitFields(V& v) {
    v("open", open);
    v("visits", visits);
  }
};

// The loads counter tells an element that was given a saved state from one that kept its defaults,
// even where the values would be equal.
struct Door : ElementSaveable<DoorState> {
  bool open = false;
  int32_t visits = 0;
  int loads = 0;
  void FromElementSave(const DoorState& s) override {
    open = s.open;
    visits = s.visits;
    ++loads;
  }
  DoorState ToElementSave() const override { return {open, visits}; }
};

class DatastoreTest : public testkit::EngineTest {
protected:
  // Each call builds new doors with default values but the same guids and file name, so a second
  // store stands for the next run of the game reading what the first one saved.
  StoreSaveable<Door> MakeStore() {
    StoreSaveable<Door> store;
    store.saveName = "doors";
    // The guid is what ties a saved entry to its door. The name serves lookups and log messages.
    for (const char* id : {"door-a", "door-b"}) {
      auto door = std::make_shared<Door>();
      door->guid = id;
      door->_name = std::string("Door ") + id;
      store.elements.push_back(door);
    }
    return store;
  }
  std::string ReadFile() const {
    std::ifstream in(dataDir() / "doors.save");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST_F(DatastoreTest, AMissingFileKeepsTheDefaultsAndARoundTripRestoresEveryElement) {
  auto store = MakeStore();
  store.Initialize();
  Door* a = store.GetElementByGuid("door-a");
  ASSERT_NE(a, nullptr);
  // With no file there is nothing to apply, yet the element still counts as initialized.
  EXPECT_EQ(a->loads, 0);
  EXPECT_TRUE(a->IsInitialized());
  EXPECT_EQ(store.GetElementByName("Door door-b"), store.elements[1].get());
  EXPECT_EQ(store.GetElementByName("nobody"), nullptr);

  a->open = true;
  a->visits = 3;
  ASSERT_TRUE(store.Save());
  // Saving twice must update the entries in place; appending would leave four of them in the file.
  ASSERT_TRUE(store.Save());
  // Each value is itself JSON kept as a string, which is why its quotes are escaped inside the
  // outer JSON.
  EXPECT_EQ(ReadFile(),
            R"({"datas":[{"guid":"door-a","value":"{\"open\":true,\"visits\":3}"},)"
            R"({"guid":"door-b","value":"{\"open\":false,\"visits\":0}"}]})");

  auto reloaded = MakeStore();
  reloaded.Initialize();
  Door* again = reloaded.GetElementByGuid("door-a");
  EXPECT_EQ(again->loads, 1);
  EXPECT_TRUE(again->open);
  EXPECT_EQ(again->visits, 3);
  ExpectOnlyInfoLogs();
}

TEST_F(DatastoreTest, CorruptFilesAndCorruptElementTextsKeepTheDefaults) {
  {
    std::ofstream out(dataDir() / "doors.save");
    // The outer JSON is valid, so both entries are found. The text of door-a breaks off in the
    // middle of "true", while door-b parses but has a string where visits needs a number.
    out << R"({"datas":[{"guid":"door-a","value":"{\"open\":tr"},{"guid":"door-b","value":"{\"visits\":\"x\",\"open\":true}"}]})";
  }
  auto store = MakeStore();
  store.Initialize();
  EXPECT_EQ(store.elements[0]->loads, 0);
  EXPECT_TRUE(log().Contains("Element door-a (Door door-a): its saved state cannot be read"));
  EXPECT_TRUE(store.elements[1]->open);  // the readable field is taken
  EXPECT_EQ(store.elements[1]->visits, 0);

  {
    std::ofstream out(dataDir() / "doors.save");
    // Here the file itself breaks off, so no entry can be read at all.
    out << "{\"datas\":[";
  }
  auto broken = MakeStore();
  broken.Initialize();
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at"));
  // After a failed load the record is empty but usable, and the next Save() can write a new file.
  EXPECT_TRUE(broken.Record()->datas.empty());
  EXPECT_TRUE(broken.Save());
}

// A callback added early waits for Initialize(), and the second Initialize() does not run it
// again. One added afterwards runs at once, so the count goes 0, 1, 2.
TEST_F(DatastoreTest, AfterInitializationRunsOnceAtInitialisationOrAtOnce) {
  Door door;
  int calls = 0;
  door.AfterInitialization([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  door.Initialize();
  door.Initialize();
  EXPECT_EQ(calls, 1);
  door.AfterInitialization([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(DatastoreTest, StoreSaveUpdatesOrAppendsAndGuidsAreFreshIdentifiers) {
  StoreSave save;
  save.SetData("x", "1");
  save.SetData("y", "2");
  // Setting "x" again replaces its value, so two entries remain after three calls.
  save.SetData("x", "3");
  ASSERT_EQ(save.datas.size(), 2u);
  EXPECT_EQ(save.GetData("x"), "3");
  // An unknown guid gives an empty text, not an error.
  EXPECT_EQ(save.GetData("z"), "");
  const std::string a = NewGuid(), b = NewGuid();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  // The dash at index 8 and the '4' at index 14 are where the text form of a version 4 UUID has
  // its first separator and its version digit.
  EXPECT_EQ(a[8], '-');
  EXPECT_EQ(a[14], '4');
  EXPECT_EQ(Element().Name(), "Unnamed");
}

TEST_F(DatastoreTest, ASaveNameThatIsNotAPlainFileNameOrNamesAnotherRecordIsRefused) {
  struct Case {
    std::string name;
    const char* says;
  };
  // Each name is paired with a part of the reason that must be logged. The name with a zero byte
  // needs its explicit length of 8, or the string would end at "nul". "playersave" is reported as
  // PlayerSave, so the comparison ignores case, and 201 bytes is one more than the limit.
  const Case cases[] = {
      {"../outside", "path separator"},
      {"a/b", "path separator"},
      {"a\\b", "path separator"},
      {"..", "begins or ends with a space or a dot"},
      {"", "it is empty"},
      {" ", "begins or ends with a space or a dot"},
      {"...", "begins or ends with a space or a dot"},
      {".lock", "begins or ends with a space or a dot"},
      {"doors ", "begins or ends with a space or a dot"},
      {"two\nlines", "control character"},
      {std::string("nul\0byte", 8), "control character"},
      {"bad\xff\xfe", "not valid UTF-8"},
      {"over\xc0\xaflong", "not valid UTF-8"},
      {"vault", "another record in the data folder (vault)"},
      {"PlayerSave", "another record in the data folder (PlayerSave)"},
      {"playersave", "another record in the data folder (PlayerSave)"},
      {"preferences", "another record"},
      {"analytics", "another record"},
      {"SaveZone", "another record"},
      {"lock", "another record"},
      {"vault.save.tmp-1-2", "save layer's own files"},
      {"doors.save.corrupt-20260101-000000", "save layer's own files"},
      {std::string(201, 'd'), "the name is too long (201 bytes; at most 200)"},
  };
  // Put there by hand so that the end of the test can show that the refused store "vault" left
  // another record's file unchanged.
  std::ofstream(dataDir() / "vault.save") << R"({"accounts":[{"id":"Player","currencies":[5.0]}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(QuoteName(c.name));
    // Without the clear, a message logged for an earlier name could satisfy the checks for this
    // one.
    log().Clear();
    auto store = MakeStore();
    store.saveName = c.name;
    store.Initialize();
    // A refused name blocks only the file: the elements are still initialized and keep their
    // defaults.
    EXPECT_TRUE(store.elements[0]->IsInitialized());
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log().Contains("[Datastore] Save name " + QuoteName(c.name) + " is refused: ")) << log().Messages().size();
    EXPECT_TRUE(log().Contains(c.says));
  }
  // This is where "../outside" would have landed, one level above the data folder.
  EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "outside.save"));
  std::ifstream in(dataDir() / "vault.save");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"accounts":[{"id":"Player","currencies":[5.0]}]})");
  // Line breaks, control bytes, invalid bytes and quotes are escaped, so a bad name stays on one
  // line of the log.
  EXPECT_EQ(QuoteName("two\nlines\x01\xff\"q\""), R"("two\nlines\x01\xff\"q\"")");

  // Printable names of any script, inner dots and spaces, and the longest name are fine.
  for (const std::string& name : {std::string("Türen und Tore"), std::string("doors.v2"), std::string(200, 'd'),
                                 std::string("\xe6\x89\x89")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(StoreNameProblem(name), "");
    auto store = MakeStore();
    store.saveName = name;
    store.Initialize();
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::exists(dataDir() / (name + ".save")));
  }
}

// A record of another kind under a designer-set name (as the player record's) holds its file:
// a store of that name is refused and the record's file is left as it was.
TEST_F(DatastoreTest, AStoreNamedLikeTheFileOfAnotherRecordInUseIsRefused) {
  auto hero = framework::save::ScriptableSaveData::Create();
  hero->SetSaveConfig(framework::save::FileConfiguration(
      framework::save::DirectoryMode::RelativeToPersistentDataPath, "", "Hero", "save"));
  hero->currentLevel = 12;
  ASSERT_TRUE(hero->Save());
  // The file's text is kept for an exact comparison after the refused save.
  const std::string file = (std::stringstream() << std::ifstream(dataDir() / "Hero.save").rdbuf()).str();

  auto store = MakeStore();
  store.saveName = "Hero";
  store.Initialize();
  EXPECT_TRUE(store.elements[0]->IsInitialized());
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log().Contains(
      "Save name \"Hero\" is refused: it is the file of another record in the data folder (Hero.save)"));
  EXPECT_EQ((std::stringstream() << std::ifstream(dataDir() / "Hero.save").rdbuf()).str(), file);

  auto other = MakeStore();  // a name no other record uses
  // "Heroes" merely begins with the name of the other record, so a comparison by prefix would
  // refuse it wrongly.
  other.saveName = "Heroes";
  other.Initialize();
  EXPECT_TRUE(other.Save());
  auto again = MakeStore();  // a second store of the same name shares its file, as before
  again.saveName = "Heroes";
  again.Initialize();
  EXPECT_TRUE(again.Save());
}

// Identifiers come from the platform's identifier source: they never move the game's seeded
// sequence, repeat for one seed of that source and differ for another.
TEST_F(DatastoreTest, IdentifiersComeFromTheirOwnSourceAndLeaveTheGameSequenceAlone) {
  // Seeds the game sequence and compares its state before and after the identifiers are made: a
  // single draw from it would change the state. The result holds four identifiers, the store's
  // default name and three door guids.
  auto make = [] {
    platform::Random::InitState(42);
    const platform::Random::State before = platform::Random::GetState();
    StoreSaveable<Door> store;
    for (int i = 0; i < 3; ++i) store.elements.push_back(std::make_shared<Door>());
    std::vector<std::string> ids{store.saveName};
    for (const auto& door : store.elements) ids.push_back(door->guid);
    EXPECT_EQ(platform::Random::GetState(), before);
    return ids;
  };
  platform::IdRandom::Seed(1);
  const std::vector<std::string> first = make();
  // Seeding again restarts the identifier source, so the same four come out in the same order.
  platform::IdRandom::Seed(1);
  EXPECT_EQ(make(), first);
  platform::IdRandom::Seed(2);
  const std::vector<std::string> second = make();
  for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]);
  for (const std::string& id : first) {
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(StoreNameProblem(id), "") << id;  // an unnamed store's file name
  }
  // A set drops duplicates, so equal sizes mean that no two identifiers within one run are the
  // same.
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
}
