/*
 * Checks the lists of drawable components that RenderWorld hands out, and then the text and line
 * components themselves. Components enter and leave the lists as they are enabled, disabled,
 * activated or destroyed, with no call on RenderWorld by the test. The order of a list is part of
 * what is expected: remaining entries keep their places and a returning one goes to the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class RenderWorldTest : public testkit::EngineTest {};

// Looks for the object itself by address, so an equal but different component does not count.
template <class T>
bool Listed(const std::vector<T*>& list, const T& item) {
  return std::find(list.begin(), list.end(), &item) != list.end();
}

TEST_F(RenderWorldTest, ListsFollowEnabledAndActiveComponents) {
  SceneObject& zombie = Create("Zombie");
  MeshRenderer& body = zombie.AddComponent<MeshRenderer>();
  WorldText& text = zombie.AddComponent<WorldText>();
  WorldLine& line = zombie.AddComponent<WorldLine>();
  ParticleEffect& fx = zombie.AddComponent<ParticleEffect>();
  MeshRenderer& other = Create("Other").AddComponent<MeshRenderer>();
  const RenderWorld& world = RenderWorld::Get();
  EXPECT_EQ(world.MeshRenderers(), (std::vector<MeshRenderer*>{&body, &other}));
  EXPECT_TRUE(Listed(world.WorldTexts(), text));
  EXPECT_TRUE(Listed(world.WorldLines(), line));
  EXPECT_TRUE(Listed(world.ParticleEffects(), fx));

  line.SetEnabled(false);
  EXPECT_TRUE(world.WorldLines().empty());
  line.SetEnabled(true);
  EXPECT_TRUE(Listed(world.WorldLines(), line));

  // The components stay enabled here; their inactive object alone must take them off the lists,
  // while the mesh of the other object remains.
  zombie.SetActive(false);
  EXPECT_EQ(world.MeshRenderers(), std::vector<MeshRenderer*>{&other});
  EXPECT_TRUE(world.WorldTexts().empty());
  EXPECT_TRUE(world.ParticleEffects().empty());

  Destroy(&other.sceneObject());
  // The list is read after a step, which gives the Destroy a frame to take effect.
  Step();
  EXPECT_TRUE(world.MeshRenderers().empty());
}

TEST_F(RenderWorldTest, ListsKeepRegistrationOrderAsManyComeAndGo) {
  std::vector<MeshRenderer*> meshes;
  for (int i = 0; i < 12; ++i) meshes.push_back(&Create("Bullet").AddComponent<MeshRenderer>());
  const RenderWorld& world = RenderWorld::Get();
  std::vector<MeshRenderer*> expected = meshes;
  // Out in an order of their own, some read in between, then some back in: each comes back last.
  for (int i : {7, 2, 3, 10}) {
    meshes[static_cast<size_t>(i)]->sceneObject().SetActive(false);
    expected.erase(std::find(expected.begin(), expected.end(), meshes[static_cast<size_t>(i)]));
    // Reads the list while 7, 2 and 3 are out and 10 is still in, so later removals also meet a
    // list that has been read since the first ones.
    if (i == 3) {
      EXPECT_EQ(world.MeshRenderers(), expected);
    }
  }
  for (int i : {3, 7}) {
    meshes[static_cast<size_t>(i)]->sceneObject().SetActive(true);
    expected.push_back(meshes[static_cast<size_t>(i)]);
  }
  // Disabling twice must remove one entry, not two. Before this the order is 0, 1, 4, 5, 6, 8, 9,
  // 11, 3, 7, so mesh 0 is the first of `expected`.
  meshes[0]->SetEnabled(false);
  meshes[0]->SetEnabled(false);
  expected.erase(expected.begin());
  EXPECT_EQ(world.MeshRenderers(), expected);

  // Most of them gone at once, and back in reverse.
  for (MeshRenderer* m : meshes) m->sceneObject().SetActive(false);
  EXPECT_TRUE(world.MeshRenderers().empty());
  // The test in the condition comes before the decrement, so the unsigned index runs from 11 down
  // to 0 and stops without wrapping.
  for (size_t i = meshes.size(); i-- > 0;) meshes[i]->sceneObject().SetActive(true);
  // Reversed order without its last element, mesh 0, leaves 11 down to 1.
  EXPECT_EQ(world.MeshRenderers(), std::vector<MeshRenderer*>(meshes.rbegin(), meshes.rend() - 1))
      << "the disabled one stays out";
}

TEST_F(RenderWorldTest, WorldTextParsesRichTextLikeTheUi) {
  WorldText& text = Create("Price").AddComponent<WorldText>();
  text.color = {1, 1, 1, 1};
  text.SetText("<color=#FF0000FF>-1</color> hp");
  // The tag splits the text into a red run for -1 and an untagged run for the rest, which takes
  // the colour of the component.
  ASSERT_EQ(text.Runs().size(), 2u);
  EXPECT_EQ(text.Runs()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(text.PlainText(), "-1 hp");

  // The colour and richText are plain assignments with no new SetText, so Runs and PlainText have
  // to notice the change when they are read.
  text.color = {0, 1, 0, 0.5f};
  EXPECT_EQ(text.Runs()[1].color, (Color{0, 1, 0, 0.5f})) << "a new colour restyles the untagged runs";
  text.richText = false;
  EXPECT_EQ(text.PlainText(), "<color=#FF0000FF>-1</color> hp");
}

TEST_F(RenderWorldTest, WorldLinePointsInWorldOrObjectSpace) {
  SceneObject& gun = Create("Gun");
  gun.transform().SetPosition({1, 0, 0});
  WorldLine& line = gun.AddComponent<WorldLine>();
  line.SetPositions({0, 0, 0}, {0, 0, 7});
  // In world space the gun's offset of 1 along x is ignored; in object space, below, it is added.
  EXPECT_EQ(line.WorldPosition(1), (Vec3{0, 0, 7}));
  line.useWorldSpace = false;
  EXPECT_EQ(line.WorldPosition(1), (Vec3{1, 0, 7}));

  // A line has points 0 and 1. Any other index is logged and must leave the stored points as they
  // are.
  line.SetPosition(2, {5, 5, 5});
  EXPECT_EQ(line.GetPosition(1), (Vec3{0, 0, 7}));
  EXPECT_TRUE(log().Contains("WorldLine::SetPosition: index 2 is not 0 or 1"));
}

}  // namespace
