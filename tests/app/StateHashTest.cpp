// The per-frame state hash of headless runs: what it folds, and that folding allocates nothing.

#include "app/StateHash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "allockit/AllocationCounter.h"
#include "testkit/EngineTest.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

class StateHashTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    SceneObject& root = Create("Root");
    for (int i = 0; i < 20; ++i) root.CreateChild("Child").transform().SetLocalPosition({static_cast<float>(i), 0, 1});
    kept = &Create("Kept");
    platform::DontDestroyOnLoad(*kept);
    Step();
  }
  uint64_t HashNow() {
    app::StateHash hash;
    hash.FoldFrame(engine());
    return hash.Value();
  }
  SceneObject& child(int i) { return *scene().Find("Root")->GetChild(i); }
  SceneObject* kept = nullptr;
};

}  // namespace

TEST_F(StateHashTest, EveryFoldedPartOfTheStateChangesTheHash) {
  ASSERT_NE(game::core::SaveMaster::PlayerSave(), nullptr);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a child moved", [&] { child(7).transform().SetLocalPosition({7, 0.001f, 1}); }},
      {"a child turned", [&] { child(3).transform().SetLocalEulerAngles({0, 1, 0}); }},
      {"a child deactivated", [&] { child(12).SetActive(false); }},
      {"an object kept across loads moved", [&] { kept->transform().SetPosition({0, 0, -1}); }},
      {"a new object", [&] { Create("Spawned"); }},
      {"the money", [] { game::core::SaveMaster::PlayerSave()->Money += 10; }},
      {"another record field", [] { game::core::SaveMaster::PlayerSave()->GunLevel = 2; }},
  };
  for (const Case& c : cases) {
    const uint64_t before = HashNow();
    EXPECT_EQ(HashNow(), before) << "the same state folds the same";
    c.change();
    EXPECT_NE(HashNow(), before) << c.what;
  }
  app::StateHash twoFrames;
  twoFrames.FoldFrame(engine());
  const uint64_t one = twoFrames.Value();
  twoFrames.FoldFrame(engine());
  EXPECT_NE(twoFrames.Value(), one) << "every frame adds to the hash";
}

TEST_F(StateHashTest, FoldingAFrameAllocatesNothing) {
  app::StateHash hash;
  hash.FoldFrame(engine());
  testkit::AllocationCounter allocations;
  for (int frame = 0; frame < 10; ++frame) hash.FoldFrame(engine());
  EXPECT_EQ(allocations.Stop(), 0);
}
