// The per-frame state hash of headless runs: every kind of change it follows changes it, the same
// change folds the same, and folding allocates nothing.

#include "app/StateHash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "platform/core/ChangeDigest.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "allockit/AllocationCounter.h"
#include "testkit/EngineTest.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

class StateHashTest : public testkit::EngineTest {
protected:
  // The digest is started before any object is made, and the closing Step lets a whole frame pass
  // over the finished tree before a test begins.
  void SetUp() override {
    EngineTest::SetUp();
    platform::ChangeDigest::Start();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    SceneObject& root = Create("Root");
    // Child i stands at (i, 0, 1). A test that moves child 7 to (7, 0.001, 1) therefore changes y
    // alone, and by very little.
    for (int i = 0; i < 20; ++i) root.CreateChild("Child").transform().SetLocalPosition({static_cast<float>(i), 0, 1});
    kept = &Create("Kept");
    platform::DontDestroyOnLoad(*kept);
    SceneObject& other = Create("Other");
    other.CreateChild("A");
    other.CreateChild("B");
    Step();
  }
  // Looks the child up by its present index on each call, so an index means another object once an
  // earlier sibling has left. Root must exist and have more than i children, since nothing is
  // checked for null.
  SceneObject& child(int i) { return *scene().Find("Root")->GetChild(i); }
  SceneObject* kept = nullptr;
};

}  // namespace

TEST_F(StateHashTest, EveryKindOfChangeChangesTheHash) {
  ASSERT_NE(game::core::SaveMaster::PlayerSave(), nullptr);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  SceneObject& other = *scene().Find("Other");
  // The cases run in this order on one scene and their effects stay. Once child 5 has gone to the
  // other parent, child(9) is the object first made as number 10. A new case must make a real
  // change to the state that the earlier ones leave behind.
  const Case cases[] = {
      {"a child moved", [&] { child(7).transform().SetLocalPosition({7, 0.001f, 1}); }},
      {"a child turned", [&] { child(3).transform().SetLocalEulerAngles({0, 1, 0}); }},
      {"a child scaled", [&] { child(4).transform().SetLocalScale({1, 2, 1}); }},
      {"a child deactivated", [&] { child(12).SetActive(false); }},
      {"a child moved to another parent", [&] { child(5).SetParent(&other, false); }},
      {"a child moved among its siblings", [&] { other.GetChild(1)->SetSiblingIndex(0); }},
      {"a child destroyed", [&] { engine().Destroy(child(9)); }},
      {"an object kept across loads moved", [&] { kept->transform().SetPosition({0, 0, -1}); }},
      {"a new object", [&] { Create("Spawned"); }},
      {"a new child", [&] { child(2).CreateChild("Grandchild"); }},
      {"the money", [] { game::core::SaveMaster::PlayerSave()->Money += 10; }},
      {"another record field", [] { game::core::SaveMaster::PlayerSave()->GunLevel = 2; }},
  };
  app::StateHash hash;
  hash.FoldFrame();
  for (const Case& c : cases) {
    // A frame without the change, then the same frame with it.
    Step();
    // The copy folds the unchanged frame while the original skips it, then the original folds the
    // frame with the change. Both start from the same value and fold once, so a difference comes
    // from the change and not from the number of frames.
    app::StateHash quiet = hash;
    quiet.FoldFrame();
    c.change();
    Step();
    hash.FoldFrame();
    EXPECT_NE(hash.Value(), quiet.Value()) << c.what;
  }
  // Nothing changes between these two folds, yet the value must still move: a run with one more
  // quiet frame gets another hash.
  app::StateHash twoFrames;
  twoFrames.FoldFrame();
  const uint64_t one = twoFrames.Value();
  twoFrames.FoldFrame();
  EXPECT_NE(twoFrames.Value(), one) << "every frame adds to the hash";
}

TEST_F(StateHashTest, TheSameChangeFoldsTheSameAndAnotherValueDoesNot) {
  // Take returns what has gathered since the last call and starts over. This first call throws
  // away what the set-up left, so that the next one holds a single write.
  platform::ChangeDigest::Take();
  child(1).transform().SetLocalPosition({1, 2, 3});
  const uint64_t first = platform::ChangeDigest::Take();
  // The child already stands at this position, yet the digest equals the first one: it follows the
  // write and its value, not the difference from what was there before.
  child(1).transform().SetLocalPosition({1, 2, 3});
  EXPECT_EQ(platform::ChangeDigest::Take(), first);
  child(1).transform().SetLocalPosition({1, 2, 3.0001f});
  EXPECT_NE(platform::ChangeDigest::Take(), first);
  child(2).transform().SetLocalPosition({1, 2, 3});
  EXPECT_NE(platform::ChangeDigest::Take(), first) << "the same value on another object";
  EXPECT_EQ(platform::ChangeDigest::Take(), platform::ChangeDigest::Take()) << "no change, the empty digest";
}

TEST_F(StateHashTest, ATreeBuiltOutsideTheScenesCountsWhenItJoinsOne) {
  auto tree = std::make_unique<SceneObject>("Dormant");
  // The first Take drops anything pending, and the second, with no change in between, gives the
  // empty digest that the rest of the test compares with.
  platform::ChangeDigest::Take();
  const uint64_t nothing = platform::ChangeDigest::Take();
  tree->transform().SetLocalPosition({4, 5, 6});
  tree->CreateChild("Leaf").transform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(platform::ChangeDigest::Take(), nothing) << "writes to a dormant tree are not followed";
  // The reference is bound before the move because the unique_ptr is null afterwards, while the
  // object lives on under the scene's ownership.
  SceneObject& parked = *tree;
  scene().AddRoot(std::move(tree));
  const uint64_t joined = platform::ChangeDigest::Take();
  EXPECT_NE(joined, nothing);
  parked.GetChild(0)->transform().SetLocalScale({3, 3, 3});
  EXPECT_NE(platform::ChangeDigest::Take(), nothing) << "followed once it joined";
}

TEST_F(StateHashTest, FoldingAFrameAllocatesNothing) {
  app::StateHash hash;
  // One fold runs before the counter starts, so memory taken once at first use is not counted. The
  // loop calls no Step either, which keeps the engine's own frame work out of the count.
  hash.FoldFrame();
  testkit::AllocationCounter allocations;
  for (int frame = 0; frame < 10; ++frame) {
    child(frame).transform().SetLocalPosition({0, static_cast<float>(frame), 0});
    child(frame).SetActive(frame % 2 == 0);
    hash.FoldFrame();
  }
  EXPECT_EQ(allocations.Stop(), 0);
}

TEST_F(StateHashTest, TheTraceWritesEachChangeAndLeavesTheDigestAsItIs) {
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  // Switching the child off and on again ends in the state it began with, so the lambda can be
  // repeated and give the same digest for the same y.
  const auto changes = [&](float y) {
    child(1).transform().SetLocalPosition({1.5f, y, 3});
    child(2).SetActive(false);
    child(2).SetActive(true);
    return platform::ChangeDigest::Take();
  };
  platform::ChangeDigest::Take();
  const uint64_t untraced = changes(2);
  platform::ChangeDigest::SetTrace(trace);
  const uint64_t traced = changes(2);
  engine().Destroy(child(3));
  Step();  // destruction happens at the end of the frame
  // The trace is detached before the last changes and well before the file is closed, so nothing
  // is written through a closed handle.
  platform::ChangeDigest::SetTrace(nullptr);
  changes(9);  // after the trace ended: not written
  EXPECT_EQ(traced, untraced) << "the same changes fold the same, traced or not";

  // A stream that was written to must be repositioned before it is read. At most 4096 bytes are
  // taken, and the text is then cut to the number really read.
  std::rewind(trace);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), trace));
  std::fclose(trace);
  // Each coordinate is written as the hex bits of its float and then in decimal, so 1.5 appears as
  // 3fc00000:1.5.
  EXPECT_NE(text.find("position \"Child\" 0 3fc00000:1.5 40000000:2 40400000:3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("active \"Child\" 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("active \"Child\" 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("destroyed \"Child\""), std::string::npos) << text;
  // 41100000 is the bit pattern of 9.0f, the y used after the trace was detached, and no other
  // write in this test has that value.
  EXPECT_EQ(text.find("41100000"), std::string::npos) << "a write after the trace ended: " << text;
}
