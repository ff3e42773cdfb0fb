/*
 * Changes process-wide engine state, runs all registered resets in one call, and checks that each
 * piece is back to its starting point. A second test unloads the only scene and checks what
 * creating an object does when no scene is active.
 */
#include "platform/core/StaticResets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/base/Preferences.h"
#include "platform/base/Random.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

struct Tuning {
  int level = 1;
  template <class V>
  void VisitFields(V& v) {
    v("level", level);
  }
};

int g_resetsSeen = 0;

class StaticResetsTest : public testkit::EngineTest {};

}  // namespace

TEST_F(StaticResetsTest, OneCallResetsEveryStaticOfTheEngine) {
  // A function-local static registers the callback once per process. Repeating the test in the
  // same process would otherwise add a second one and make the count 2.
  static const bool registered = StaticResets::Register([] { ++g_resetsSeen; });
  ASSERT_TRUE(registered);
  g_resetsSeen = 0;
  ObjectTemplates::Register("Crate", [](SceneObject&) {});
  SceneRegistry::Register(7, "Yard", [](Scene&) {});
  auto tuning = std::make_shared<Tuning>();
  tuning->level = 9;
  SettingsAssets::Register("tuning/test", tuning);
  Preferences::SetInt("volume", 4);
  // Memory holds 4 and the file now holds 7, so reading 7 later shows that the cached value was
  // dropped. The temporary stream closes at the end of this statement, before the resets run.
  std::ofstream(Preferences::FilePath()) << R"({"volume": 7})";  // the store on disk changed meanwhile
  Random::InitState(1234);
  Random::Value();
  // Records the state a plain reset leaves. The generator is then seeded with 1234 again, so
  // RunAll has something to undo.
  const Random::State afterSeed0 = [] {
    Random::Reset();
    return Random::GetState();
  }();
  Random::InitState(1234);

  StaticResets::RunAll();

  EXPECT_EQ(g_resetsSeen, 1);
  EXPECT_FALSE(ObjectTemplates::Exists("Crate"));
  EXPECT_EQ(SceneRegistry::Find("Yard"), nullptr);
  // Compares pointers: loading must no longer hand back the object registered above.
  EXPECT_NE(SettingsAssets::Load<Tuning>("tuning/test"), tuning);
  EXPECT_EQ(Preferences::GetInt("volume"), 7);  // read again from its file
  EXPECT_EQ(Random::GetState(), afterSeed0);
}

TEST_F(StaticResetsTest, CreatingWithNoActiveSceneReusesOneDormantStandIn) {
  auto op = engine().scenes().UnloadSceneAsync(&scene());
  while (!op->IsDone()) Step();
  ASSERT_EQ(engine().scenes().GetActiveScene(), nullptr);

  SceneObject& first = SceneObject::Create("first");
  // The child and the inactive flag are leftovers that the second Create must clear from the
  // shared object.
  first.CreateChild("child");
  first.SetActive(false);
  SceneObject& second = SceneObject::Create("second");
  EXPECT_EQ(&second, &first);  // nothing piles up for the life of the process
  EXPECT_EQ(second.Name(), "second");
  EXPECT_EQ(second.ChildCount(), 0);
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_FALSE(second.IsLive());
  EXPECT_TRUE(log().Contains("SceneObject::Create: no active scene for \"second\""));
}
