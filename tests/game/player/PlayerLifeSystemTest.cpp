/*
 * Follows the gunner's life from creation to defeat by raising attack events and recording the
 * events that come back. The fixture subscribes before a gunner exists, since the starting life is
 * announced while he is created. Each blow lowers the life and is reported until it runs out; then
 * the level is lost once, the death animation plays and shooting ends with the current magazine.
 */
#include "game/player/PlayerLifeSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GunnerFixture.h"
#include "content/player/GunnerSettings.h"
#include "game/core/HapticService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/ServiceDI.h"
#include "platform/animation/Animator.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingHaptics.h"

using namespace game;
using gunner_tests::GunnerFixture;

namespace {

class PlayerLifeSystemTest : public GunnerFixture {
protected:
  void SetUp() override {
    GunnerFixture::SetUp();
    // Blows are felt as light impacts, so the haptic service has to be registered before the first
    // one.
    core::ServiceDI::get().RegisterSingle<core::IHapticService>(std::make_shared<core::HapticService>());
    core::LevelEvents::onLevelDefeat.Subscribe(this, [this] { ++defeats; });
    core::PlayerEvents::onUpdatePlayerLife.Subscribe(this, [this](float damage) { blows.push_back(damage); });
    core::PlayerEvents::onSetPlayerLife.Subscribe(this, [this](float life) { startLife.push_back(life); });
  }
  void TearDown() override {
    // The events outlive the fixture, and their callbacks capture this; leaving them subscribed
    // would let a later test call into a destroyed object.
    core::LevelEvents::onLevelDefeat.RemoveAll(this);
    core::PlayerEvents::onUpdatePlayerLife.RemoveAll(this);
    core::PlayerEvents::onSetPlayerLife.RemoveAll(this);
    GunnerFixture::TearDown();
  }
  static player::PlayerLifeSystem& Life() {
    return *player::PlayerFactory::Instance()->objReference->GetComponent<player::PlayerLifeSystem>();
  }

  int defeats = 0;
  std::vector<float> blows;
  std::vector<float> startLife;
};

TEST_F(PlayerLifeSystemTest, TheFifthBlowLosesTheLevelAndASixthChangesNothing) {
  UseTables({5}, {0.5f});
  platform::SceneObject& gunner = CreateGunner();
  EXPECT_EQ(startLife, std::vector<float>{5});

  // Four blows of 1 leave one of the five lives.
  for (int blow = 1; blow <= 4; ++blow) core::PlayerEvents::onAttackPlayer.Raise(1);
  EXPECT_EQ(defeats, 0);
  EXPECT_FALSE(Life().isDead());
  core::PlayerEvents::onAttackPlayer.Raise(1);
  EXPECT_EQ(defeats, 1);
  EXPECT_TRUE(Life().isDead());
  core::PlayerEvents::onAttackPlayer.Raise(1);
  EXPECT_EQ(defeats, 1);
  EXPECT_FLOAT_EQ(Life().playerLife(), 0);
  // Parentheses build five entries of 1; braces would build the two entries 5 and 1.
  EXPECT_EQ(blows, std::vector<float>(5, 1.0f)) << "the sixth blow is not reported";
  EXPECT_EQ(platform::Backends::RecordedHaptics()->Count(platform::HapticPreset::LightImpact), 5);

  // The animator needs a frame to enter the new state.
  Step();
  EXPECT_TRUE(gunner.GetComponent<platform::Animator>()->GetCurrentStateInfo().IsName("Die"));
  EXPECT_FALSE(Shooter().canShoot());
}

TEST_F(PlayerLifeSystemTest, ABlowPastTheLifeLosesAndReportsItsDamage) {
  auto settings = std::make_shared<content::player::GunnerSettings>();
  settings->playerLife = 2;
  // Registered before CreateGunner so that the gunner starts with 2 lives and not the usual 5.
  platform::SettingsAssets::Register("Gunner", settings);
  UseTables({5}, {0.5f});
  CreateGunner();
  EXPECT_EQ(startLife, std::vector<float>{2});
  core::PlayerEvents::onAttackPlayer.Raise(2.5f);
  EXPECT_EQ(defeats, 1);
  // The blow is reported whole, not cut down to the 2 lives that were left.
  EXPECT_EQ(blows, std::vector<float>{2.5f});
}

TEST_F(PlayerLifeSystemTest, ADefeatStopsTheShootingAfterTheMagazineInHand) {
  UseTables({5}, {0.5f});
  CreateGunner();
  ShotsUntil(0.5);
  for (int blow = 0; blow < 5; ++blow) core::PlayerEvents::onAttackPlayer.Raise(1);
  std::vector<double> later = ShotsUntil(10);
  EXPECT_EQ(Shooter().currentBulletIndex(), 5) << "the magazine of five is finished";
  // One shot fell at 0.25 s; the other four follow at 0.75, 1.25, 1.75 and 2.25 s. Waiting until
  // 10 s leaves ample time for a reload that must not come.
  EXPECT_EQ(later.size(), 4u);
  EXPECT_FALSE(Shooter().isReloading());
}

}  // namespace
