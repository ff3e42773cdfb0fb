// The set of enabled components of a type follows every way a component stops or starts
// running (disable, deactivation of an ancestor, destruction, scene unload), and a component
// given for destruction in the middle of a frame stays listed, marked, until the frame ends.
#include "platform/core/EnabledSet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testkit/EngineTest.h"

using namespace platform;

namespace {

struct Listed : Component {
  void OnEnable() override { EnabledSet<Listed>::Add(*this); }
  void OnDisable() override { EnabledSet<Listed>::Remove(*this); }
};

class EnabledSetTest : public testkit::EngineTest {
protected:
  static bool Holds(const Listed& c) {
    const auto items = EnabledSet<Listed>::Items();
    return std::find(items.begin(), items.end(), &c) != items.end();
  }
};

TEST_F(EnabledSetTest, FollowsEnablingActivationAndDestruction) {
  SceneObject& parent = Create("Parent");
  Listed& a = parent.CreateChild("A").AddComponent<Listed>();
  Listed& b = parent.CreateChild("B").AddComponent<Listed>();
  EXPECT_TRUE(Holds(a) && Holds(b));
  EXPECT_EQ(EnabledSet<Listed>::Items().size(), 2u);

  uint64_t changes = EnabledSet<Listed>::Changes();
  a.SetEnabled(false);
  EXPECT_FALSE(Holds(a));
  EXPECT_GT(EnabledSet<Listed>::Changes(), changes);
  a.SetEnabled(true);
  EXPECT_TRUE(Holds(a));

  changes = EnabledSet<Listed>::Changes();
  parent.SetActive(false);
  EXPECT_TRUE(EnabledSet<Listed>::Items().empty());
  EXPECT_EQ(EnabledSet<Listed>::Changes(), changes + 2);
  parent.SetActive(true);
  EXPECT_EQ(EnabledSet<Listed>::Items().size(), 2u);

  // Given for destruction: still listed until the end of the frame (the component or its
  // object marked), then gone.
  Destroy(&b);
  EXPECT_TRUE(Holds(b));
  EXPECT_TRUE(b.IsDestroyPending());
  Destroy(&a.sceneObject());
  EXPECT_TRUE(Holds(a));
  EXPECT_TRUE(a.sceneObject().IsDestroyPending());
  Step();
  EXPECT_TRUE(EnabledSet<Listed>::Items().empty());
  Listed& c = parent.CreateChild("C").AddComponent<Listed>();
  EXPECT_EQ(EnabledSet<Listed>::Items().size(), 1u);
  EXPECT_TRUE(Holds(c));
}

TEST_F(EnabledSetTest, ADormantTreeIsListedOnlyOnceItJoinsALiveScene) {
  auto tree = std::make_unique<SceneObject>("Dormant");
  Listed& c = tree->AddComponent<Listed>();
  EXPECT_FALSE(Holds(c));
  scene().AddRoot(std::move(tree));
  EXPECT_TRUE(Holds(c));
}

TEST_F(EnabledSetTest, AnUnloadedSceneAndAStaticResetLeaveItEmpty) {
  Create("Kept").AddComponent<Listed>();
  RestartEngine();
  EXPECT_TRUE(EnabledSet<Listed>::Items().empty());
  Create("Again").AddComponent<Listed>();
  ASSERT_EQ(EnabledSet<Listed>::Items().size(), 1u);
  const uint64_t changes = EnabledSet<Listed>::Changes();
  StaticResets::RunAll();
  EXPECT_TRUE(EnabledSet<Listed>::Items().empty());
  EXPECT_NE(EnabledSet<Listed>::Changes(), changes);
}

}  // namespace
