/*
 * Follows zombies through their states: walking, turning toward the gunner, attacking, dying, and
 * idling after a defeat. Tests spawn them at chosen distances, step the engine, and check the
 * current state's class along with the body, the material and the timing of blows. Tests that care
 * about blows call RecordBlows first. The timing checks rely on frames of 1/60 s and on the
 * periods and speeds in the fixture's table.
 */
#include "game/enemy/EnemySystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/geometric.hpp>

#include "EnemyFixture.h"
#include "allockit/AllocationCounter.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/enemy/EnemyAttackState.h"
#include "game/enemy/EnemyDieState.h"
#include "game/enemy/EnemyIdleState.h"
#include "game/enemy/EnemyMovementState.h"
#include "platform/core/Time.h"


using namespace enemytest;
using game::enemy::EnemyAttackState;
using game::enemy::EnemyDieState;
using game::enemy::EnemyIdleState;
using game::enemy::EnemyMovementState;

namespace {

class EnemySystemTest : public EnemyTest {
protected:
  // Gunner blows with their game time, as they land.
  void RecordBlows() {
    // Takes the game time inside the callback, so each entry holds the moment of the blow and not
    // the end of the step. The listener captures the fixture, which is why TearDown removes it.
    core::PlayerEvents::onAttackPlayer.Subscribe(this, [this](float damage) {
      _blows.push_back({platform::Time::time(), damage});
    });
  }
  void TearDown() override {
    core::PlayerEvents::onAttackPlayer.RemoveAll(this);
    EnemyTest::TearDown();
  }
  struct Blow {
    float time;
    float damage;
  };
  std::vector<Blow> _blows;
};

// Flattens both vectors onto the ground plane, so the quarter-unit height difference between
// zombie and gunner does not count as a turning error.
float AngleToGunner(platform::SceneObject* zombie) {
  platform::Vec3 to = kGunnerPosition - zombie->transform().Position();
  to.y = 0;
  platform::Vec3 forward = zombie->transform().Forward();
  forward.y = 0;
  return platform::math::Angle(forward, to);
}

}  // namespace

TEST_F(EnemySystemTest, ANewZombieFacesMinusZAndWalksStraightAtItsSpeed) {
  platform::SceneObject* zombie = _factory->Create({-2, 0, 16}, core::ZOMBIE_TYPE::SPEED);
  ASSERT_NE(zombie, nullptr);
  EXPECT_TRUE(IsIn<EnemyMovementState>(zombie));
  EXPECT_NEAR(glm::distance(zombie->transform().Forward(), platform::Vec3(0, 0, -1)), 0, 1e-5f);
  StepSeconds(1);
  const platform::Vec3 pos = zombie->transform().Position();
  EXPECT_NEAR(pos.x, -2, 1e-4f);
  EXPECT_NEAR(pos.y, 0, 1e-4f);
  // Starting at z = 16 and moving 2 units per second toward -z, it should be near 14 after one
  // second; the tolerance allows for about a frame's walk either way.
  EXPECT_NEAR(pos.z, 16 - 2.0f * 1.0f, 0.05f) << "SPEED walks 2 units per second";
}

TEST_F(EnemySystemTest, AZombieWithinReachAttacksAtItsFirstPhysicsStep) {
  platform::SceneObject* zombie = SpawnNearGunner(1.2f);
  const uint64_t steps = engine().time().physicsStepCount;
  // The switch to attacking belongs to the physics step, so on the frames before it the zombie
  // must still be walking even though it is already in reach.
  while (engine().time().physicsStepCount == steps) {
    EXPECT_TRUE(IsIn<EnemyMovementState>(zombie));
    Step(1);
  }
  ASSERT_EQ(engine().time().physicsStepCount, steps + 1);
  ASSERT_TRUE(IsIn<EnemyAttackState>(zombie));
  auto* body = zombie->GetComponent<platform::Body>();
  // Replaces the template's partial freeze, so nothing can push an attacking zombie out of place.
  EXPECT_EQ(body->constraints, platform::BodyConstraints::FreezeAll);
  EXPECT_EQ(body->velocity, platform::Vec3(0));
  const platform::Vec3 before = zombie->transform().Position();
  StepSeconds(3);
  EXPECT_EQ(zombie->transform().Position(), before) << "an attacking zombie never walks again";
  EXPECT_TRUE(IsIn<EnemyAttackState>(zombie));
}

TEST_F(EnemySystemTest, TurnsTowardTheGunnerOnlyWithinFiveUnits) {
  // Both start facing -z with the gunner off to their side.
  platform::SceneObject* near = _factory->Create(kGunnerPosition + platform::Vec3(3, 0.25f, 3), core::ZOMBIE_TYPE::NORMAL);
  // Both stand diagonally from the gunner and so start 45 degrees off; distance is all that
  // separates them. 4 and 4 give about 5.66 units, while 3 and 3 give about 4.24.
  platform::SceneObject* far = _factory->Create(kGunnerPosition + platform::Vec3(4, 0.25f, 4), core::ZOMBIE_TYPE::NORMAL);
  const float nearBefore = AngleToGunner(near);
  Step(1);
  EXPECT_LT(AngleToGunner(near), nearBefore - 0.1f) << "4.24 units away: turns from the first frame";
  EXPECT_NEAR(glm::distance(far->transform().Forward(), platform::Vec3(0, 0, -1)), 0, 1e-5f)
      << "5.66 units away: keeps its facing";
  // At 1 unit per second, 4.24 units take less than 4.3 s, so six seconds leave room for the
  // curved path.
  StepSeconds(6);
  EXPECT_TRUE(IsIn<EnemyAttackState>(near)) << "the turning zombie reaches the gunner";
}

TEST_F(EnemySystemTest, AttacksInRhythmAndEachBlowLandsAtTheClipsHitMoment) {
  RecordBlows();
  // Stops one frame short of 10 s so that the zombie begins its attack rhythm at about 10. The
  // first attack then comes one full period later, at 11.
  StepSeconds(10 - 1.0 / 60);
  platform::SceneObject* zombie = SpawnNearGunner(1);
  auto* animator = zombie->GetComponentInChildren<platform::Animator>();
  std::vector<float> triggers;
  // Ends after the third blow at about 13.35 s and before a fourth attack at 14.
  while (platform::Time::time() < 13.7f) {
    Step(1);
    // A set trigger is visible only until the animator uses it, so it is sampled on every frame.
    // Three samples mean that each attack was seen exactly once.
    if (animator->IsTriggerSet(game::enemy::EnemyAnimationSystem::AttackID)) triggers.push_back(platform::Time::time());
  }
  const float frame = 1.0f / 60;
  ASSERT_EQ(triggers.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(triggers[i], 11 + i, frame) << "attack " << i;
  ASSERT_EQ(_blows.size(), 3u) << "no blow before the clip's hit moment";
  for (int i = 0; i < 3; ++i) {
    // The blow follows its trigger by the clip's 0.35 s. Three frames, 0.05 s, allow for the
    // animator picking up the trigger and for frame rounding.
    EXPECT_NEAR(_blows[i].time, 11 + i + kAttackHitTime, 3 * frame) << "blow " << i;
    EXPECT_FLOAT_EQ(_blows[i].damage, 1);
  }
}

TEST_F(EnemySystemTest, DyingStopsTheBodyFreesTheVolumeAndDissolvesBeforeDeactivating) {
  platform::SceneObject* zombie = _factory->Create({1, 0, 12}, core::ZOMBIE_TYPE::NORMAL);
  StepSeconds(0.5);
  Life(zombie).ReceiveDamage(5, {1, 1, 12});
  ASSERT_TRUE(IsIn<EnemyDieState>(zombie));
  auto* body = zombie->GetComponent<platform::Body>();
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->velocity, platform::Vec3(0));
  EXPECT_FALSE(zombie->GetComponent<platform::Collider>()->Enabled()) << "bullets no longer hit it";
  auto* mesh = zombie->GetComponentInChildren<platform::MeshRenderer>();
  const platform::Vec3 at = zombie->transform().Position();

  StepSeconds(1.4);
  EXPECT_EQ(zombie->transform().Position(), at);
  // 1.4 s after death the dissolve must not be visible yet: either there is no own material, or
  // its cut-off is still 2.
  EXPECT_FALSE(mesh->HasOwnMaterial() && mesh->GetMaterial().GetFloat(EnemyDieState::CutOff) < 2);
  // Two seconds after death the cut-off has to lie strictly between 2 and -2.
  StepSeconds(0.6);
  ASSERT_TRUE(mesh->HasOwnMaterial()) << "the zombie's own material instance dissolves";
  const float midway = mesh->GetMaterial().GetFloat(EnemyDieState::CutOff);
  EXPECT_LT(midway, 2);
  EXPECT_GT(midway, -2);
  EXPECT_FLOAT_EQ(mesh->SharedMaterial()->GetFloat(EnemyDieState::CutOff), 2) << "other zombies keep theirs";
  EXPECT_TRUE(zombie->ActiveSelf());
  // Brings the total to 2.55 s, just past the deactivation at 2.5 s.
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(mesh->GetMaterial().GetFloat(EnemyDieState::CutOff), -2);
  EXPECT_FALSE(zombie->ActiveSelf()) << "deactivated 2.5 s after dying";
}

TEST_F(EnemySystemTest, ADefeatIdlesEveryZombieDeadOnesIncluded) {
  RecordBlows();
  platform::SceneObject* walking = _factory->Create({0, 0, 15}, core::ZOMBIE_TYPE::BIG);
  platform::SceneObject* attacking = SpawnNearGunner(1, core::ZOMBIE_TYPE::SPEED);
  platform::SceneObject* dead = _factory->Create({3, 0, 15}, core::ZOMBIE_TYPE::NORMAL);
  platform::SceneObject* gone = _factory->Create({-1, 0, 15}, core::ZOMBIE_TYPE::NORMAL);
  // Dies at the start, so by the time of the defeat, 2.6 s later, it has already been deactivated.
  Life(gone).ReceiveDamage(2, {});
  StepSeconds(1);
  // Dies one second in and is 1.6 s into its death at the defeat, so it is still active and has
  // about 0.9 s to go.
  Life(dead).ReceiveDamage(2, {});
  StepSeconds(1.6);
  ASSERT_FALSE(gone->ActiveSelf());
  ASSERT_TRUE(IsIn<EnemyAttackState>(attacking));
  const size_t blowsBefore = _blows.size();
  // The SPEED zombie attacks every 0.7 s, so its first blows land at about 1.05 and 1.75 s, well
  // before the 2.6 s mark.
  EXPECT_GE(blowsBefore, 2u);

  core::LevelEvents::onLevelDefeat.Raise();
  // The list includes the deactivated zombie: being inactive does not keep it from receiving the
  // defeat.
  for (platform::SceneObject* zombie : {walking, attacking, dead, gone})
    EXPECT_TRUE(IsIn<EnemyIdleState>(zombie)) << zombie->Name();
  EXPECT_TRUE(walking->GetComponent<platform::Body>()->isKinematic);
  EXPECT_EQ(walking->GetComponent<platform::Body>()->velocity, platform::Vec3(0));

  const platform::Vec3 walkingAt = walking->transform().Position();
  // Longer than an attack period and than the 0.9 s the dead zombie still needs, so a rhythm that
  // went on or a dissolve that was cut off would show.
  StepSeconds(3);
  EXPECT_EQ(walking->transform().Position(), walkingAt);
  EXPECT_EQ(_blows.size(), blowsBefore) << "the attack rhythm ended with the defeat";
  EXPECT_FALSE(dead->ActiveSelf()) << "the dissolve still deactivates a zombie that died before";

  Life(walking).ReceiveDamage(10, {});
  EXPECT_TRUE(IsIn<EnemyDieState>(walking)) << "an idle zombie still dies";
}

TEST_F(EnemySystemTest, ArrivingAttackingAndIdlingAtADefeatAllocateNothing) {
  RecordBlows();
  // Room for the blows is set aside up front; otherwise the recording itself would allocate inside
  // the measured span.
  _blows.reserve(1000);
  // Zombies of every kind at different distances, so they arrive in different frames.
  std::vector<platform::SceneObject*> zombies;
  for (int i = 0; i < 12; ++i) {
    const auto kind = static_cast<core::ZOMBIE_TYPE>(i % 3);
    const float speed = kZombies[i % 3].speed;
    // Multiplying by speed turns the offset into walking time: zombie 0 comes within 1.6 units
    // after 0.2 s and zombie 11 after 2.95 s, whatever their kind. The last is a BIG one that
    // needs about 1.85 s more to land a blow, which fits into the six seconds measured.
    zombies.push_back(SpawnNearGunner(1.6f + speed * (0.2f + 0.25f * static_cast<float>(i)), kind));
  }
  // Work done on the first frames stays outside the count. Two frames are far less than 0.2 s, so
  // every zombie should still be walking and its arrival falls inside the measurement.
  Step(2);
  for (platform::SceneObject* zombie : zombies) ASSERT_TRUE(IsIn<EnemyMovementState>(zombie));

  testkit::AllocationCounter allocations;
  StepSeconds(6);
  const int whileAttacking = allocations.Count();
  core::LevelEvents::onLevelDefeat.Raise();
  StepSeconds(1);
  // Counting ends before the expectations below, which may allocate themselves. This figure
  // includes the attack phase, so both have to be zero.
  const int afterIdling = allocations.Stop();

  for (platform::SceneObject* zombie : zombies) EXPECT_TRUE(IsIn<EnemyIdleState>(zombie));
  EXPECT_GE(_blows.size(), 12u) << "every zombie reached the gunner and struck";
  EXPECT_EQ(whileAttacking, 0) << "arriving and attacking";
  EXPECT_EQ(afterIdling, 0) << "arriving, attacking and idling";
}
