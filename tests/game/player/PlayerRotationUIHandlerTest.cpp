/*
 * Drives the aiming surface with injected touches and follows the result from the drag value to
 * the aim target, the gun and the bullets. Each touch helper injects an event and steps a frame so
 * that it is handled. A drag changes tCur, which may leave the range 0..1, while the aim target
 * stays within its bounds. Tests that need a gunner set the tables first and then call StartLevel;
 * the last one skips the gunner on purpose.
 */
#include "game/player/PlayerRotationUIHandler.h"

#include <gtest/gtest.h>

#include <memory>

#include "GunnerFixture.h"
#include "game/core/HapticService.h"
#include "game/core/ServiceDI.h"
#include "game/player/BulletSystem.h"
#include "game/player/PlayerIKResolver.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingHaptics.h"
#include "platform/input/Input.h"
#include "platform/render/WorldLine.h"

using namespace game;
using gunner_tests::GunnerFixture;

namespace {

// Half way up the screen: inside the aiming surface.
constexpr float kAimY = 585;

class AimTest : public GunnerFixture {
protected:
  void SetUp() override {
    GunnerFixture::SetUp();
    // A press is expected to give a LightImpact pulse, so the haptic service is registered here
    // before the player is added to the scene.
    core::ServiceDI::get().RegisterSingle<core::IHapticService>(std::make_shared<core::HapticService>());
    content::player::AddPlayerToLevel(scene());
  }
  // The gunner is created before the handler is initialized, and one frame runs so that both are
  // settled before the first touch.
  void StartLevel() {
    CreateGunner();
    player::PlayerRotationUIHandler::Instance()->Initialize();
    Step();
  }
  static player::PlayerRotationUIHandler& Handler() { return *player::PlayerRotationUIHandler::Instance(); }
  static player::PlayerIKResolver& IK() {
    return *player::PlayerFactory::Instance()->objReference->GetComponent<player::PlayerIKResolver>();
  }
  static float AimX() { return IK().aimTarget()->transform().Position().x; }
  void Press(float x) {
    platform::Input::InjectDown(0, {x, kAimY});
    Step();
  }
  void MoveTo(float x) {
    platform::Input::InjectMove(0, {x, kAimY});
    Step();
  }
  void Release() {
    platform::Input::InjectUp(0);
    Step();
  }
};

TEST_F(AimTest, DragPastAnEndMustBeUndoneBeforeTheAimComesBack) {
  UseTables({5}, {0.5f});
  StartLevel();
  Press(100);
  EXPECT_FLOAT_EQ(Handler().tCur(), 0.5f);

  struct StepCase {
    float x;
    float tCur;
    float aimX;
  };
  // The shipped aim (Gunner.json): 0.0023 of the sweep per pixel, x from -13.5 to 18.5.
  const StepCase steps[] = {
      {500, 1.42f, 18.5f},   // 400 to the right
      {400, 1.19f, 18.5f},   // 100 back: still past the right end
      {300, 0.96f, 17.22f},  // back inside: only now the aim moves
      {50, 0.385f, -1.18f},
  };
  for (const StepCase& s : steps) {
    MoveTo(s.x);
    EXPECT_NEAR(Handler().tCur(), s.tCur, 1e-5f) << "at x " << s.x;
    EXPECT_NEAR(AimX(), s.aimX, 1e-4f) << "at x " << s.x;
  }
  const platform::Vec3 target = IK().aimTarget()->transform().Position();
  EXPECT_NEAR(target.y, 1, 1e-4f);
  EXPECT_NEAR(target.z, 12, 1e-4f);
}

TEST_F(AimTest, TheGunTurnsToTheAimAndBulletsFlyThere) {
  UseTables({30}, {0.5f});
  StartLevel();
  Press(100);
  MoveTo(250);  // t = 0.5 + 150 x 0.0023 = 0.845: x = 13.54
  Step(2);
  const platform::Vec3 target = IK().aimTarget()->transform().Position();
  const platform::Transform& spawn = Shooter().bulletSpawnPoint()->transform();
  // Height is dropped from both vectors, since the spawn point and the target may differ in y and
  // only the turn is compared here. A dot product above 0.9995 allows an angle of about 1.8
  // degrees.
  const platform::Vec3 toTarget = glm::normalize(platform::Vec3{target.x, 0, target.z} -
                                                 platform::Vec3{spawn.Position().x, 0, spawn.Position().z});
  const platform::Vec3 facing = glm::normalize(platform::Vec3{spawn.Forward().x, 0, spawn.Forward().z});
  EXPECT_GT(glm::dot(facing, toTarget), 0.9995f) << "the spawn point faces the aim target";

  // The index before the shot names the slot that the next shot uses, taken modulo the pool size.
  // The loop is capped at 600 frames, or 10 s, so a gun that does not fire fails the assertion
  // instead of hanging the test.
  const int fired = Shooter().currentBulletIndex();
  for (int frame = 0; frame < 600 && Shooter().currentBulletIndex() == fired; ++frame) Step();
  ASSERT_GT(Shooter().currentBulletIndex(), fired);
  player::BulletSystem* bullet = Shooter().Bullet(fired % Shooter().BulletCount());
  const platform::Vec3 start = bullet->transform().Position();
  Step(20);
  const platform::Vec3 moved = bullet->transform().Position() - start;
  EXPECT_GT(glm::dot(glm::normalize(platform::Vec3{moved.x, 0, moved.z}), toTarget), 0.9995f);
  EXPECT_LT(moved.y, 0) << "slightly downward";
}

TEST_F(AimTest, APressShowsTheAimLineAndHidesTheHintUntilTheRelease) {
  UseTables({30}, {0.5f});
  StartLevel();
  platform::SceneObject* hint = Handler().ftueGO();
  ASSERT_NE(hint, nullptr);
  platform::WorldLine* line = Shooter().aimLine();
  EXPECT_FALSE(line->Enabled());

  Press(270);
  EXPECT_TRUE(Handler().isDrag);
  EXPECT_EQ(platform::Backends::RecordedHaptics()->Count(platform::HapticPreset::LightImpact), 1);
  // The handler reports the drag on the frame of the press; the line gets one more frame before it
  // is checked.
  Step();
  EXPECT_TRUE(line->Enabled());
  const platform::Transform& spawn = Shooter().bulletSpawnPoint()->transform();
  EXPECT_LT(glm::distance(line->WorldPosition(0), spawn.Position()), 1e-4f);
  EXPECT_NEAR(glm::distance(line->WorldPosition(0), line->WorldPosition(1)), 7, 1e-4f);
  StepSeconds(0.3);
  EXPECT_LT(glm::length(hint->transform().LocalScale()), 1e-4f) << "the hint shrank away";
  EXPECT_FLOAT_EQ(Handler().tCur(), 0.5f) << "no movement, no aim change";

  Release();
  EXPECT_FALSE(Handler().isDrag);
  EXPECT_FALSE(line->Enabled());
}

TEST_F(AimTest, NoAimLineDuringAReloadAndBackOnTheFirstFrameAfterIt) {
  // With a single round, the first shot leads straight to a reload. The press is held throughout,
  // so the line can come back without a new touch.
  UseTables({1}, {0.5f});
  StartLevel();
  platform::WorldLine* line = Shooter().aimLine();
  Press(270);
  for (int frame = 0; frame < 600 && !Shooter().isReloading(); ++frame) Step();
  Step();
  EXPECT_FALSE(line->Enabled());
  for (int frame = 0; frame < 600 && Shooter().isReloading(); ++frame) {
    EXPECT_FALSE(line->Enabled());
    Step();
  }
  ASSERT_FALSE(Shooter().isReloading());
  Step();
  EXPECT_TRUE(line->Enabled()) << "on the first frame after the reload";
}

TEST_F(AimTest, TouchesOnTheBoardAreLeftToTheItems) {
  UseTables({5}, {0.5f});
  StartLevel();
  // A height of 1170 x 0.2 = 234 lies below the aiming surface, unlike kAimY at 585. The 200 pixel
  // move would otherwise take tCur from 0.5 to 0.96.
  platform::Input::InjectDown(0, {270, 1170 * 0.2f});
  Step();
  EXPECT_FALSE(Handler().isDrag);
  platform::Input::InjectMove(0, {470, 1170 * 0.2f});
  Step();
  EXPECT_FLOAT_EQ(Handler().tCur(), 0.5f);
}

TEST_F(AimTest, DragsBeforeTheGunnerExistsAreIgnored) {
  // Initialize runs without CreateGunner, so the handler has no gunner to turn. The drag of 200
  // pixels must leave tCur at its starting 0.5.
  player::PlayerRotationUIHandler::Instance()->Initialize();
  Press(100);
  MoveTo(300);
  EXPECT_FLOAT_EQ(Handler().tCur(), 0.5f);
}

}  // namespace
