// The level's effects as they are seen: through the level's real camera rig (the main camera
// with its virtual-camera brain and camera manager, following the level's virtual camera) and
// with the shipped effect templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/merge/MergeTemplates.h"
#include "content/scenes/GameContent.h"
#include "framework/camera/CameraManager.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleEffect.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class LevelEffectsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::BootGame();
    StepSeconds(2);
    ASSERT_NE(engine().scenes().GetSceneByName(content::kLevelScene), nullptr);
    ASSERT_NE(framework::camera::CameraManager::Instance(), nullptr);
    _camera = framework::camera::CameraManager::Instance()->Camera();
    ASSERT_NE(_camera, nullptr);
  }

  // Where the frame is seen from: the eye of the view matrix the renderer uses.
  Vec3 Eye() const { return Vec3(glm::inverse(_camera->WorldToCameraMatrix())[3]); }

  std::vector<SceneObject*> Clones(std::string_view templateName) {
    std::vector<SceneObject*> found;
    const std::string name = std::string(templateName) + "(Clone)";
    for (int i = 0; i < engine().scenes().SceneCount(); ++i) {
      std::vector<SceneObject*> roots;
      engine().scenes().GetSceneAt(i)->GetRootObjects(roots);
      for (SceneObject* root : roots)
        if (root->Name() == name) found.push_back(root);
    }
    return found;
  }

  Camera* _camera = nullptr;
};

}  // namespace

TEST_F(LevelEffectsTest, ABoardShakeMovesTheViewThroughTheCameraRigAndSettlesBack) {
  const Vec3 rest = Eye();
  game::core::GridEvents::onShakeGrid.Raise();
  float farthest = 0;
  for (int f = 0; f < 12; ++f) {  // 0.2 s
    Step();
    farthest = std::max(farthest, glm::distance(Eye(), rest));
  }
  EXPECT_GT(farthest, 0.02f) << "the shake is seen in the frames it lasts";
  EXPECT_LE(farthest, 0.15f * 1.8f);
  StepSeconds(0.1);
  EXPECT_NEAR(glm::distance(Eye(), rest), 0, 1e-4f);
  EXPECT_FALSE(_camera->HasCustomWorldToCameraMatrix()) << "the camera follows its rig again";
  ExpectNoErrors();
}

TEST_F(LevelEffectsTest, AMergeShockWaveSpreadsFlatOverTheBoard) {
  const Vec3 at{1, 0, 1};
  game::core::FXEvents::onMergeFX.Raise(at);
  StepSeconds(0.6);  // the wave follows the merge by half a second
  const std::vector<SceneObject*> waves = Clones(content::merge::kWaveFxTemplate);
  ASSERT_EQ(waves.size(), 1u);
  std::vector<ParticleEffect*> effects;
  waves[0]->GetComponentsInChildren<ParticleEffect>(effects);
  ASSERT_FALSE(effects.empty());
  // A ring opening upward from the board: nothing sinks below it and it is centred on the merge.
  // (A standing one sends half its particles into the ground and all of them to one side.)
  float lowest = 0, spread = 0;
  Vec3 centre{0, 0, 0};
  int particles = 0;
  for (const ParticleEffect* fx : effects)
    for (const Particle& p : fx->Particles()) {
      lowest = std::min(lowest, p.position.y - at.y);
      spread = std::max(spread, std::hypot(p.position.x - at.x, p.position.z - at.z));
      centre += p.position;
      ++particles;
    }
  ASSERT_GT(particles, 0);
  centre /= static_cast<float>(particles);
  EXPECT_GT(spread, 0.3f);
  EXPECT_GT(lowest, -0.05f * spread) << "no particle goes into the board";
  EXPECT_LT(std::hypot(centre.x - at.x, centre.z - at.z), 0.25f * spread) << "the ring is centred on the merge";
}
