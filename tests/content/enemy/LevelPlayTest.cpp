// Whole levels played headlessly with the real gunner and the shipped zombies and wave plans: a
// player who aims (dragging on the aiming surface toward the nearest zombie) with the equipment a
// player who buys and merges would have, and a player who never touches the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>

#include "content/enemy/EnemyTemplates.h"
#include "content/player/PlayerTemplates.h"
#include "framework/app/SingletonBootstrap.h"
#include "game/core/HapticService.h"
#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceDI.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerLifeSystem.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "game/player/PlayerShootSystem.h"
#include "platform/base/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Body.h"
#include "testkit/EngineTest.h"

using namespace game;

namespace {

constexpr platform::Vec3 kGunnerPosition{1, -0.25f, 3.5f};
// The aiming surface's middle; 200 pixels sweep the aim from one end to the other.
constexpr float kAimY = 585;
constexpr float kAimMiddleX = 270;
constexpr float kPixelsPerSweep = 200;
// How fast the player corrects the aim: aim positions per radian the gun is off.
constexpr float kSteerPerRadian = 0.1f;
// The gunner's aim target runs along x between these bounds at this depth.
constexpr float kAimXMin = -5;
constexpr float kAimXMax = 10;
constexpr float kAimDepth = 12;
constexpr float kBulletSpeed = 14;

struct Gear {
  int gun = 1;
  int ammo = 1;
  int magazine = 1;
};

struct Outcome {
  bool won = false;
  bool lost = false;
  int kills = 0;
  float time = 0;
};

class LevelPlayTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    core::SaveMaster::LoadAll();
    core::ServiceDI::get().RegisterSingle<core::IHapticService>(std::make_shared<core::HapticService>());
    content::player::RegisterPlayerTemplates();
    content::enemy::RegisterEnemyTemplates();
    core::LevelEvents::onLevelWin.Subscribe(this, [this] { _outcome.won = true; });
    core::LevelEvents::onLevelDefeat.Subscribe(this, [this] { _outcome.lost = true; });
    core::WaveEvents::onKillEnemy.Subscribe(this, [this](enemy::EnemyLifeSystem&) { ++_outcome.kills; });
    core::WaveEvents::onAddEnemy.Subscribe(this, [this](enemy::EnemyLifeSystem& e) { _zombies.emplace_back(&e); });
    core::WaveEvents::onGetPrizeFromEnemy.Subscribe(this, [this](int32_t prize) { _prizes += prize; });
  }
  void TearDown() override {
    core::LevelEvents::onLevelWin.RemoveAll(this);
    core::LevelEvents::onLevelDefeat.RemoveAll(this);
    core::WaveEvents::onKillEnemy.RemoveAll(this);
    core::WaveEvents::onAddEnemy.RemoveAll(this);
    core::WaveEvents::onGetPrizeFromEnemy.RemoveAll(this);
    EngineTest::TearDown();
  }

  // The start of a level as the start sequence does it: gunner, waves, aiming surface.
  void StartLevel(int levelsWon, Gear gear, uint32_t seed) {
    platform::Random::InitState(seed);
    core::PlayerSave& record = *core::SaveMaster::PlayerSave();
    record.LevelToLoad = levelsWon;
    record.NeedToResetEquipmentProgress = 0;
    record.GunLevel = gear.gun;
    record.AmmoLevel = gear.ammo;
    record.MagazineLevel = gear.magazine;
    content::player::AddPlayerToLevel(scene());
    content::enemy::AddEnemyToLevel(scene());
    player::PlayerFactory* factory = player::PlayerFactory::Instance();
    factory->Load();
    factory->Create(kGunnerPosition);
    enemy::EnemyWaveSystem::Instance()->Initialize();
    player::PlayerRotationUIHandler::Instance()->Initialize();
    Step();
  }

  // Like a player watching the gun: the aim moves by how far, left or right, the gun points
  // beside the nearest zombie it can reach (the aim sweeps only between its two bounds).
  float Steer(float t) const {
    const platform::SceneObject* muzzle =
        player::PlayerFactory::Instance()->objReference->GetComponent<player::PlayerShootSystem>()->bulletSpawnPoint();
    if (!muzzle) return t;
    const platform::Vec3 from = muzzle->transform().Position();
    const float leftmost = Bearing(platform::Vec3(kAimXMin, 0, kAimDepth) - from);
    const float rightmost = Bearing(platform::Vec3(kAimXMax, 0, kAimDepth) - from);
    const enemy::EnemyLifeSystem* target = nullptr;
    float best = 1e9f;
    for (const auto& ref : _zombies) {
      const enemy::EnemyLifeSystem* e = ref.Get();
      if (!e || e->isDead() || !e->sceneObject().ActiveInHierarchy()) continue;
      const platform::Vec3 to = e->transform().Position() - from;
      const float bearing = Bearing(to);
      const float distance = std::hypot(to.x, to.z);
      if (bearing < leftmost || bearing > rightmost || distance >= best) continue;
      best = distance;
      target = e;
    }
    if (!target) return t;
    // Lead the target by the bullet's flight time.
    const platform::Body* body = target->GetComponent<platform::Body>();
    const platform::Vec3 velocity = body && !body->isKinematic ? body->velocity : platform::Vec3(0);
    const platform::Vec3 aimAt = target->transform().Position() + velocity * (best / kBulletSpeed);
    const float error = Bearing(aimAt - from) - Bearing(muzzle->transform().Forward());
    return std::clamp(t + kSteerPerRadian * error, 0.0f, 1.0f);
  }

  // Radians to the right of +z, in the ground plane.
  static float Bearing(const platform::Vec3& direction) { return std::atan2(direction.x, direction.z); }

  Outcome Play(bool aims, float maxSeconds = 240) {
    float t = 0.5f;
    if (aims) platform::Input::InjectDown(0, {kAimMiddleX, kAimY});
    while (!_outcome.won && !_outcome.lost && platform::Time::time() < maxSeconds) {
      if (aims) {
        t = Steer(t);
        platform::Input::InjectMove(0, {kAimMiddleX + (t - 0.5f) * kPixelsPerSweep, kAimY});
      }
      Step();
    }
    _outcome.time = platform::Time::time();
    return _outcome;
  }

  std::vector<platform::Ref<enemy::EnemyLifeSystem>> _zombies;
  Outcome _outcome;
  int _prizes = 0;
};

struct LevelRun {
  int levelsWon;
  Gear gear;
  uint32_t seed;
};

std::string RunName(const ::testing::TestParamInfo<LevelRun>& info) {
  const LevelRun& r = info.param;
  return "Level" + std::to_string(r.levelsWon + 1) + "_Gear" + std::to_string(r.gear.gun) +
         std::to_string(r.gear.ammo) + std::to_string(r.gear.magazine) + "_Seed" + std::to_string(r.seed);
}

class AimingPlayerTest : public LevelPlayTest, public ::testing::WithParamInterface<LevelRun> {};
class IdlePlayerTest : public LevelPlayTest, public ::testing::WithParamInterface<LevelRun> {};

}  // namespace

TEST_P(AimingPlayerTest, WinsTheLevel) {
  const LevelRun& run = GetParam();
  StartLevel(run.levelsWon, run.gear, run.seed);
  const Outcome outcome = Play(true);
  EXPECT_TRUE(outcome.won) << "kills " << outcome.kills << ", lost " << outcome.lost << " at " << outcome.time << " s";
  EXPECT_FALSE(outcome.lost);
  const core::PlayerSave& record = *core::SaveMaster::PlayerSave();
  EXPECT_EQ(record.LevelToLoad, run.levelsWon + 1);
  const enemy::WaveConfig& plan = *enemy::EnemyWaveSystem::Instance()->CurrentConfig();
  EXPECT_EQ(outcome.kills, std::accumulate(plan.enemyPerWave.begin(), plan.enemyPerWave.end(), 0));
  EXPECT_EQ(record.Money, _prizes) << "every prize is paid into the record";
  EXPECT_GT(_prizes, 0);
}

// The equipment a player who buys and merges has by each level: the first with what he starts
// with, later ones with what the money of the levels before buys (prices 10, 15, 20 ... per kind).
INSTANTIATE_TEST_SUITE_P(FirstLevels, AimingPlayerTest,
                         ::testing::Values(LevelRun{0, {1, 1, 1}, 1}, LevelRun{0, {1, 1, 1}, 2}, LevelRun{0, {1, 1, 1}, 3},
                                           LevelRun{1, {2, 2, 2}, 1}, LevelRun{1, {2, 2, 2}, 2}, LevelRun{2, {2, 3, 3}, 1},
                                           LevelRun{2, {2, 3, 3}, 2}),
                         RunName);

TEST_P(IdlePlayerTest, LosesTheLevel) {
  const LevelRun& run = GetParam();
  StartLevel(run.levelsWon, run.gear, run.seed);
  const Outcome outcome = Play(false);
  EXPECT_TRUE(outcome.lost) << "kills " << outcome.kills << ", won " << outcome.won;
  EXPECT_FALSE(outcome.won);
  EXPECT_EQ(core::SaveMaster::PlayerSave()->LevelToLoad, run.levelsWon);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, IdlePlayerTest,
                         ::testing::Values(LevelRun{0, {1, 1, 1}, 1}, LevelRun{0, {1, 1, 1}, 2}, LevelRun{0, {1, 1, 1}, 3},
                                           LevelRun{0, {1, 1, 1}, 4}, LevelRun{1, {1, 1, 1}, 1}),
                         RunName);
