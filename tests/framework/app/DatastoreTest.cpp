/*
 * Exercises an element store whose doors are saved as JSON text in doors.save under the test's
 * data folder. Most cases build the same two-door store, initialize it so that saved state can
 * reach the doors through FromElementSave, and then check fields, file text or log lines. A second
 * store built with the same guids plays the part of a restart, since the file is what the two
 * share.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "framework/app/Datastore.h"
#include "testkit/EngineTest.h"

using namespace framework::app;

namespace {

struct DoorState {
  bool open = false;
  int32_t visits = 0;
  // The visiting order is the key order in the saved JSON, so swapping these calls changes the
  // text that the round-trip test compares.
  template <class V>
  void VisitFields(V& v) {
    v("open", open);
    v("visits", visits);
  }
};

struct Door : ElementSaveable<DoorState> {
  bool open = false;
  int32_t visits = 0;
  // Tells defaults that were kept from a loaded state that happens to equal them.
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
  StoreSaveable<Door> MakeStore() {
    StoreSaveable<Door> store;
    store.saveName = "doors";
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
  EXPECT_EQ(a->loads, 0);
  EXPECT_TRUE(a->IsInitialized());
  EXPECT_EQ(store.GetElementByName("Door door-b"), store.elements[1].get());
  EXPECT_EQ(store.GetElementByName("nobody"), nullptr);

  a->open = true;
  a->visits = 3;
  ASSERT_TRUE(store.Save());
  // A second save must update the two entries by guid; if it appended, the text compared below
  // would hold four.
  ASSERT_TRUE(store.Save());
  // An element's state is JSON text stored as a string inside the outer JSON, hence the escaped
  // quotes. door-b is written too, although nothing changed it.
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
    // The first value breaks off inside "true", so door-a is not loaded at all. The second parses
    // but has text where a number belongs, so visits stays 0 while open is still read.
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
    out << "{\"datas\":[";
  }
  auto broken = MakeStore();
  broken.Initialize();
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at"));
  EXPECT_TRUE(broken.Record()->datas.empty());
  EXPECT_TRUE(broken.Save());
}

TEST_F(DatastoreTest, AfterInitializationRunsOnceAtInitialisationOrAtOnce) {
  Door door;
  int calls = 0;
  door.AfterInitialization([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  door.Initialize();
  door.Initialize();
  EXPECT_EQ(calls, 1);
  // Initialization is already done, so this callback runs during the call itself and the count
  // goes from 1 to 2.
  door.AfterInitialization([&] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(DatastoreTest, StoreSaveUpdatesOrAppendsAndGuidsAreFreshIdentifiers) {
  StoreSave save;
  save.SetData("x", "1");
  save.SetData("y", "2");
  save.SetData("x", "3");
  ASSERT_EQ(save.datas.size(), 2u);
  EXPECT_EQ(save.GetData("x"), "3");
  EXPECT_EQ(save.GetData("z"), "");
  const std::string a = NewGuid(), b = NewGuid();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  EXPECT_EQ(a[8], '-');
  // Index 14 holds the version digit of a version 4 UUID: 8 digits, a dash, 4 digits and another
  // dash come before it.
  EXPECT_EQ(a[14], '4');
  EXPECT_EQ(Element().Name(), "Unnamed");
}

TEST_F(DatastoreTest, ASaveNameThatLeavesTheDataFolderIsRefused) {
  for (const char* name : {"../outside", "a/b", "..", ""}) {
    auto store = MakeStore();
    store.saveName = name;
    store.Initialize();
    EXPECT_TRUE(store.elements[0]->IsInitialized());
    EXPECT_FALSE(store.Save()) << name;
  }
  // "../outside" would have landed one level above the data folder, so that is where a stray file
  // is looked for.
  EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "outside.save"));
  EXPECT_TRUE(log().Contains("is not a plain file name"));
}
