#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"
#include "allockit/AllocationCounter.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class RenderWorldTest : public testkit::EngineTest {};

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

  zombie.SetActive(false);
  EXPECT_EQ(world.MeshRenderers(), std::vector<MeshRenderer*>{&other});
  EXPECT_TRUE(world.WorldTexts().empty());
  EXPECT_TRUE(world.ParticleEffects().empty());

  Destroy(&other.sceneObject());
  Step();
  EXPECT_TRUE(world.MeshRenderers().empty());
}

// Pooled objects go on and off in the thousands: the list stays in registration order (a
// renderer switched on again goes to the end), holds each enabled renderer once, and a renderer
// switched off while the list has holes is not listed again.
TEST_F(RenderWorldTest, ListsKeepOrderWhilePooledObjectsGoOnAndOff) {
  std::vector<MeshRenderer*> all;
  for (int i = 0; i < 12; ++i) all.push_back(&Create("Bullet").AddComponent<MeshRenderer>());
  const RenderWorld& world = RenderWorld::Get();
  std::vector<MeshRenderer*> expected = all;
  auto off = [&](int i) {
    all[static_cast<size_t>(i)]->sceneObject().SetActive(false);
    expected.erase(std::find(expected.begin(), expected.end(), all[static_cast<size_t>(i)]));
  };
  auto on = [&](int i) {
    all[static_cast<size_t>(i)]->sceneObject().SetActive(true);
    expected.push_back(all[static_cast<size_t>(i)]);
  };
  off(3);
  off(7);
  EXPECT_EQ(world.MeshRenderers(), expected);  // read with holes: closed up in order
  for (int round = 0; round < 5; ++round) {
    for (int i : {0, 5, 9, 10, 11, 1, 2}) off(i);  // past half of the list: closed up on the way
    all[4]->SetEnabled(false);
    all[4]->SetEnabled(true);  // a second switch of a listed renderer while holes stand
    expected.erase(std::find(expected.begin(), expected.end(), all[4]));
    expected.push_back(all[4]);
    for (int i : {9, 3, 0, 11, 7, 1, 5, 2, 10}) on(i);
    off(7);
    off(3);
    ASSERT_EQ(world.MeshRenderers(), expected) << "round " << round;
  }
  all[6]->sceneObject().SetActive(true);  // active already: listed once
  EXPECT_EQ(std::count(world.MeshRenderers().begin(), world.MeshRenderers().end(), all[6]), 1);

  // Going on and off again and again, unread, the list does not grow past what it has held.
  testkit::AllocationCounter allocations;
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 5; ++i) all[static_cast<size_t>((round + i) % 12)]->SetEnabled(false);  // holes below half
    for (int i = 0; i < 5; ++i) all[static_cast<size_t>((round + i) % 12)]->SetEnabled(true);
  }
  EXPECT_EQ(allocations.Stop(), 0);
}

TEST_F(RenderWorldTest, WorldTextParsesRichTextLikeTheUi) {
  WorldText& text = Create("Price").AddComponent<WorldText>();
  text.color = {1, 1, 1, 1};
  text.SetText("<color=#FF0000FF>-1</color> hp");
  ASSERT_EQ(text.Runs().size(), 2u);
  EXPECT_EQ(text.Runs()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(text.PlainText(), "-1 hp");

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
  EXPECT_EQ(line.WorldPosition(1), (Vec3{0, 0, 7}));
  line.useWorldSpace = false;
  EXPECT_EQ(line.WorldPosition(1), (Vec3{1, 0, 7}));

  line.SetPosition(2, {5, 5, 5});
  EXPECT_EQ(line.GetPosition(1), (Vec3{0, 0, 7}));
  EXPECT_TRUE(log().Contains("WorldLine::SetPosition: index 2 is not 0 or 1"));
}

}  // namespace
