/*
 * Runs material tweens frame by frame and reads the values back from the material they write to. A
 * tween given a renderer must change that renderer's own copy, while one given the shared pointer
 * changes the shared material itself. The fixture starts the shared values away from the tween's
 * ends, so a write to the wrong material shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/MaterialTweens.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

constexpr int kCutOff = Material::PropertyToId("_CutOff");
constexpr int kBaseColor = Material::PropertyToId("_BaseColor");

class MaterialTweensTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A frame of 0.125 s is exact in binary, so 1 s is reached on a whole frame.
    SetFrameRate(8);
    shared = std::make_shared<Material>("Zombie", "Dissolve");
    shared->SetFloat(kCutOff, 5);
    shared->SetColor(kBaseColor, {0, 0, 0, 1});
    renderer = &Create("Zombie").AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
  }
  std::shared_ptr<Material> shared;
  MeshRenderer* renderer = nullptr;
};

TEST_F(MaterialTweensTest, DissolvesTheRenderersOwnMaterialFromTwoToMinusTwo) {
  bool done = false;
  tween::MaterialFloat(*renderer, kCutOff, 2, -2, 1).OnComplete([&] { done = true; });
  // The first step starts the tween at elapsed 0, so it still shows the start value 2.
  Step();
  EXPECT_EQ(renderer->GetMaterial().GetFloat(kCutOff), 2);
  Step(4);
  EXPECT_NEAR(renderer->GetMaterial().GetFloat(kCutOff), -1, 1e-5f) << "default ease OutQuad at half time: 75%";
  Step(4);
  EXPECT_EQ(renderer->GetMaterial().GetFloat(kCutOff), -2);
  EXPECT_TRUE(done);
  EXPECT_EQ(shared->GetFloat(kCutOff), 5) << "the shared material is untouched";
}

TEST_F(MaterialTweensTest, ColourFromTheCurrentValueAndSharedMaterials) {
  tween::MaterialColor(*renderer, kBaseColor, {1, 1, 1, 1}, 0.5f).SetEase(Ease::Linear);
  tween::MaterialFloat(shared, kCutOff, 1, 0.5f).SetEase(Ease::Linear);
  // Two frames after the starting one make 0.25 s, half of each tween: the red goes from 0 to 0.5,
  // the float from 5 towards 1 to 3.
  Step(3);
  EXPECT_NEAR(renderer->GetMaterial().GetColor(kBaseColor).r, 0.5f, 1e-5f);
  EXPECT_NEAR(shared->GetFloat(kCutOff), 3, 1e-5f);
}

TEST_F(MaterialTweensTest, TweenDiesQuietlyWithItsRenderer) {
  tween::MaterialFloat(*renderer, kCutOff, 2, -2, 1);
  Step(2);
  Destroy(&renderer->sceneObject());
  Step(10);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

}  // namespace
