/*
 * Checks how scenes load and unload over several frames, and in which order their hooks and
 * notifications fire. Tests register builder functions under a name, ask the scene manager for an
 * operation and step the engine until it is done. Components and the unload callback write to one
 * shared trace, which is cleared before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// Global because the components that write to it are destroyed before the test reads it.
std::vector<std::string> g_trace;

class Hooks : public Component {
public:
  explicit Hooks(std::string tag) : _tag(std::move(tag)) {}

private:
  void OnDisable() override { g_trace.push_back(_tag + ".disable"); }
  void OnDestroy() override { g_trace.push_back(_tag + ".destroy"); }
  std::string _tag;
};

class SceneManagerTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_trace.clear();
  }
  SceneManager& scenes() { return engine().scenes(); }
  // Steps until the operation is done (at most 30 frames), collecting its progress each frame.
  std::vector<float> RunToEnd(AsyncOperation& op) {
    std::vector<float> progress;
    // The cap turns a stuck operation into a failed test instead of a hang. Reaching it is not
    // reported here, so callers must check IsDone themselves. An operation that is already done
    // gives an empty list.
    while (!op.IsDone() && progress.size() < 30) {
      Step();
      progress.push_back(op.Progress());
    }
    return progress;
  }
};

}  // namespace

TEST_F(SceneManagerTest, APendingLoadSurvivesTheRegistryChangingUnderIt) {
  struct Case {
    const char* what;
    void (*change)();
    bool loads;
  };
  const Case cases[] = {
      {"many scenes registered meanwhile",
       [] {
         // Adds 190 entries, ids 10 to 199, enough to make storage such as a vector move its
         // elements. A pending load must not depend on where its entry used to lie.
         for (int i = 10; i < 200; ++i) SceneRegistry::Register(i, "Filler" + std::to_string(i), [](Scene&) {});
       },
       true},
      {"registry reset meanwhile", [] { SceneRegistry::Reset(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a registry holding only Arena, without the fillers of the case before.
    SceneRegistry::Reset();
    SceneRegistry::Register(1, "Arena", [](Scene& s) { s.CreateObject("floor"); });
    auto op = scenes().LoadSceneAsync("Arena", LoadSceneMode::Additive);
    // One frame passes first, so the change hits a load that is already under way.
    Step();
    c.change();
    RunToEnd(*op);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Failed(), !c.loads);
    if (c.loads) {
      ASSERT_NE(op->GetScene(), nullptr);
      EXPECT_EQ(op->GetScene()->Name(), "Arena");
      EXPECT_NE(op->GetScene()->Find("floor"), nullptr);
    } else {
      EXPECT_EQ(op->GetScene(), nullptr);
      EXPECT_TRUE(log().Contains("Scene 'Arena' couldn't be loaded because it was unregistered while loading"));
    }
  }
}

TEST_F(SceneManagerTest, ABuilderMayRegisterScenesWhileItRuns) {
  SceneRegistry::Register(1, "Hub", [](Scene& s) {
    // Changes the registry that this builder was itself registered in, while the builder is still
    // running.
    for (int i = 10; i < 200; ++i) SceneRegistry::Register(i, "Room" + std::to_string(i), [](Scene&) {});
    s.CreateObject("after");  // the builder's own state is still there
  });
  Scene* hub = scenes().LoadScene("Hub");
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->Name(), "Hub");
  EXPECT_NE(hub->Find("after"), nullptr);
}

TEST_F(SceneManagerTest, UnloadDisablesThenDestroysEverythingBeforeTheNotification) {
  SceneRegistry::Register(1, "Level", [](Scene& s) {
    SceneObject& a = s.CreateObject("a");
    a.AddComponent<Hooks>("a");
    a.CreateChild("a1").AddComponent<Hooks>("a1");
    s.CreateObject("b").AddComponent<Hooks>("b");
  });
  // Additive keeps the fixture's own scene loaded, which is why one scene remains after the
  // unload.
  Scene* level = scenes().LoadScene("Level", LoadSceneMode::Additive);
  ASSERT_NE(level, nullptr);
  scenes().onSceneUnloaded.Subscribe([](Scene& s) { g_trace.push_back("unloaded " + s.Name()); });
  auto op = scenes().UnloadSceneAsync(level);
  const std::vector<float> progress = RunToEnd(*op);
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  // All disables come before the first destroy. Within each pass a parent precedes its child, and
  // the child precedes the next root object.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"a.disable", "a1.disable", "b.disable", "a.destroy", "a1.destroy",
                                               "b.destroy", "unloaded Level"}));
  // Progress climbs over frames before the unload completes, as a load's does.
  ASSERT_GE(progress.size(), 2u);
  EXPECT_GT(progress.front(), 0.0f);
  // The entry before last is the progress on the final frame before completion. The size check
  // above keeps this index from wrapping below zero.
  EXPECT_LE(progress[progress.size() - 2], 0.9f);
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(scenes().SceneCount(), 1);
}

TEST_F(SceneManagerTest, ALoadHeldBackFromActivationStopsAtNinetyPercentAndHoldsTheQueue) {
  SceneRegistry::Register(1, "Held", [](Scene& s) { s.CreateObject("h"); });
  SceneRegistry::Register(2, "Behind", [](Scene&) {});
  int loaded = 0;
  scenes().onSceneLoaded.Subscribe([&loaded](Scene&, LoadSceneMode) { ++loaded; });
  auto held = scenes().LoadSceneAsync("Held", LoadSceneMode::Additive);
  // Set before the first Step, so the load has no frame in which it could activate.
  held->allowSceneActivation = false;
  // This load may activate freely. Only its place in the queue behind the held one keeps it from
  // finishing.
  auto behind = scenes().LoadSceneAsync("Behind", LoadSceneMode::Additive);
  Step(20);
  EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
  EXPECT_FALSE(held->IsDone());
  EXPECT_FALSE(behind->IsDone());
  // Until activation the scene can't be found by name and no loaded notification is sent.
  EXPECT_EQ(scenes().GetSceneByName("Held"), nullptr);
  EXPECT_EQ(loaded, 0);

  held->allowSceneActivation = true;
  // A single frame completes it, since only the activation was outstanding.
  Step();
  EXPECT_TRUE(held->IsDone());
  ASSERT_NE(held->GetScene(), nullptr);
  EXPECT_NE(held->GetScene()->Find("h"), nullptr);
  EXPECT_EQ(loaded, 1);
  RunToEnd(*behind);
  EXPECT_TRUE(behind->IsDone());
  EXPECT_EQ(loaded, 2);
}
