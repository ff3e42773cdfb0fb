/*
 * Drives the effects system through its event channels and checks what appears in the scene. SetUp
 * builds a camera and instantiates an "FX" template whose three effects are empty registered
 * templates, so a spawned effect can be recognised by name and position alone. The tests then
 * raise a merge, a win or a grid shake, let engine time pass, and read either the root objects or
 * the camera's view matrix.
 */
#include "game/presentation/FXSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/camera/CameraManager.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "platform/camera/Camera.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "testkit/EngineTest.h"

using game::presentation::FXSystem;
using platform::SceneObject;
using platform::Vec3;

namespace {

class FXSystemTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject& cam = Create("Main Camera");
    cam.transform().SetPosition({1, 10, -5.5f});
    camera = &cam.AddComponent<platform::Camera>();
    cam.AddComponent<framework::camera::CameraManager>();
    for (const char* name : {"Merge", "Wave", "Fireworks"})
      platform::ObjectTemplates::Register(name, [](SceneObject&) {});
    platform::ObjectTemplates::Register("FX", [](SceneObject& root) {
      auto& fx = root.AddComponent<FXSystem>();
      fx.SetMergeFX("Merge");
      fx.SetWaveFX("Wave");
      fx.SetFinalFireWork("Fireworks");
      fx.SetFinalParticlesPosition({1, 3, 9});
    });
    platform::ObjectTemplates::Instantiate("FX");
    // One frame has to pass before the tests run, since they rely on the system being reachable
    // through Instance() and holding the camera made above.
    Step();
  }

  // Effects are found as root objects named after their template plus "(Clone)". The positions
  // keep the scene's root order, and the comparisons below depend on it.
  std::vector<Vec3> Instances(const std::string& name) {
    std::vector<Vec3> positions;
    std::vector<SceneObject*> roots;
    scene().GetRootObjects(roots);
    for (SceneObject* root : roots)
      if (root->Name() == name + "(Clone)") positions.push_back(root->transform().Position());
    return positions;
  }

  platform::Camera* camera = nullptr;
};

}  // namespace

TEST_F(FXSystemTest, EachMergeGetsItsEffectAndAShockWaveHalfASecondLater) {
  ASSERT_EQ(FXSystem::Instance()->camera(), camera);
  game::core::FXEvents::onMergeFX.Raise({0, 0, 1});
  StepSeconds(0.2);
  game::core::FXEvents::onMergeFX.Raise({2, 0, 2});
  EXPECT_EQ(Instances("Merge"), (std::vector<Vec3>{{0, 0, 1}, {2, 0, 2}}));
  EXPECT_TRUE(Instances("Wave").empty());
  StepSeconds(0.34);  // 0.54 s after the first
  EXPECT_EQ(Instances("Wave"), std::vector<Vec3>{Vec3(0, 0, 1)});
  // 0.74 s after the first merge and 0.54 s after the second, so the second wave is now due too.
  StepSeconds(0.2);
  EXPECT_EQ(Instances("Wave"), (std::vector<Vec3>{{0, 0, 1}, {2, 0, 2}}));
}

TEST_F(FXSystemTest, AWinSetsOffTheFireworksAtTheirPlace) {
  game::core::LevelEvents::onLevelWin.Raise();
  EXPECT_EQ(Instances("Fireworks"), std::vector<Vec3>{Vec3(1, 3, 9)});
}

TEST_F(FXSystemTest, ABoardShakeShakesTheViewBrieflyAndPutsItBack) {
  // The fourth column of the inverted view matrix is the eye's position. It is read from there
  // because the shake moves the matrix and not the transform.
  auto eye = [this] { return Vec3(glm::inverse(camera->WorldToCameraMatrix())[3]); };
  const Vec3 start = eye();
  game::core::GridEvents::onShakeGrid.Raise();
  float farthest = 0;
  // The largest offset over twelve frames is kept, as one frame's offset may happen to be small.
  for (int f = 0; f < 12; ++f) {
    Step();
    farthest = std::max(farthest, glm::distance(eye(), start));
    EXPECT_EQ(camera->transform().Position(), start) << "the shake leaves the camera's transform alone";
  }
  EXPECT_GT(farthest, 0.01f);
  // The bound is 0.15 * 1.8 = 0.27 units from the starting eye.
  EXPECT_LE(farthest, 0.15f * 1.8f);
  StepSeconds(0.1);
  EXPECT_NEAR(glm::distance(eye(), start), 0, 1e-5f);
  EXPECT_FALSE(camera->HasCustomWorldToCameraMatrix());
}
