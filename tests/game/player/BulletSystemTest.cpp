/*
 * Fires single bullets from the bullet template, outside the gunner's own pool, and checks how
 * they fly, hit and expire. Fire places a bullet and calls Initialize with damage and direction;
 * stepping the engine then moves it until it meets a FakeEnemy, which records the hit, or its
 * lifetime ends. The expected positions rest on a speed of 14 units per second and 60 frames per
 * second. The last suite also creates a gunner, because the bullet's look depends on the saved
 * ammunition level.
 */
#include "game/player/BulletSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "GunnerFixture.h"
#include "content/player/PlayerTemplates.h"
#include "game/enemy/IEnemy.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/physics/BoxCollider.h"

using namespace game;
using gunner_tests::GunnerFixture;

namespace {

// Stands in for an enemy by recording hits instead of losing health. Each hit appends to both
// vectors, so damages[i] and points[i] belong to the same hit, and the vector sizes give the hit
// count.
class FakeEnemy : public platform::Component, public enemy::IEnemy {
public:
  void ReceiveDamage(float damage, platform::Vec3 pos) override {
    damages.push_back(damage);
    points.push_back(pos);
  }
  std::vector<float> damages;
  std::vector<platform::Vec3> points;
};

class BulletSystemTest : public GunnerFixture {
protected:
  // The position is set before Initialize, in the order a refire in the tests below also follows.
  // The direction need not have unit length. The returned reference stays usable after a hit,
  // since a landed bullet is deactivated and can be fired again.
  player::BulletSystem& Fire(const platform::Vec3& from, const platform::Vec3& direction, float damage = 3) {
    platform::SceneObject* object = platform::ObjectTemplates::Instantiate(content::player::kBulletTemplate);
    object->transform().SetPosition(from);
    auto& bullet = *object->GetComponent<player::BulletSystem>();
    bullet.Initialize(damage, direction);
    return bullet;
  }
  platform::SceneObject& Box(const char* name, const platform::Vec3& position) {
    platform::SceneObject& box = Create(name);
    box.transform().SetPosition(position);
    // The box is 0.5 deep, so one centred at z 8 spans z 7.75 to 8.25. The hit point checks use
    // these two faces.
    box.AddComponent<platform::BoxCollider>().SetSize({1, 2, 0.5f});
    return box;
  }
};

TEST_F(BulletSystemTest, EnteringTwoEnemiesInOneStepDamagesOnlyTheFirst) {
  // Both boxes share one place, so the bullet enters them in the same physics step. Deactivating
  // the bullet alone might come too late for the second contact; the test demands that it still
  // deals no damage.
  FakeEnemy& first = Box("First", {1, 1, 8}).AddComponent<FakeEnemy>();
  FakeEnemy& second = Box("Second", {1, 1, 8}).AddComponent<FakeEnemy>();
  player::BulletSystem& bullet = Fire({1, 1, 6}, {0, 0, 2});
  StepSeconds(0.5);

  EXPECT_EQ(first.damages, std::vector<float>{3});
  EXPECT_TRUE(second.damages.empty());
  EXPECT_FALSE(bullet.sceneObject().ActiveSelf());
  EXPECT_FALSE(bullet.canMove());
  ASSERT_EQ(first.points.size(), 1u);
  EXPECT_NEAR(first.points[0].x, 1, 1e-4f);
  EXPECT_GE(first.points[0].z, 7.75f - 1e-4f);
  EXPECT_LE(first.points[0].z, 8.25f + 1e-4f);
}

TEST_F(BulletSystemTest, ABulletFiredAgainWhileInFlightHitsOnceWithItsNewDamage) {
  FakeEnemy& enemy = Box("Enemy", {1, 1, 8}).AddComponent<FakeEnemy>();
  // In 0.1 s the bullet covers about 1.4 units, from z 2 to about 3.4, well short of the box face
  // at 7.75. That leaves it active and subscribed when it is fired again.
  player::BulletSystem& bullet = Fire({1, 1, 2}, {0, 0, 1}, 3);
  StepSeconds(0.1);
  ASSERT_TRUE(bullet.sceneObject().ActiveSelf()) << "still in flight";
  // The pool hands the same slot out again before it has landed.
  auto* observer = bullet.sceneObject().GetComponent<presentation::TriggerObserver>();
  ASSERT_NE(observer, nullptr);
  // One subscriber is the baseline. If the second Initialize added another handler without
  // dropping the first, the count would be 2 and one landing could damage the enemy twice.
  ASSERT_EQ(observer->onTriggerEnter.SubscriberCount(), 1u);
  bullet.transform().SetPosition({1, 1, 6});
  bullet.Initialize(5, {0, 0, 1});
  EXPECT_EQ(observer->onTriggerEnter.SubscriberCount(), 1u) << "a second hit handler";
  StepSeconds(0.5);
  EXPECT_EQ(enemy.damages, std::vector<float>{5}) << "one hit, one damage";
  EXPECT_EQ(observer->onTriggerEnter.SubscriberCount(), 0u) << "a landed bullet listens no more";

  // Fired once more from the pool after its hit: still one handler.
  bullet.sceneObject().SetActive(true);
  // Landing deactivated the bullet and removed its handler, so a refire has to reactivate it,
  // place it and call Initialize, which subscribes again.
  bullet.transform().SetPosition({1, 1, 6});
  bullet.Initialize(7, {0, 0, 1});
  EXPECT_EQ(observer->onTriggerEnter.SubscriberCount(), 1u);
  StepSeconds(0.5);
  EXPECT_EQ(enemy.damages, (std::vector<float>{5, 7}));
}

TEST_F(BulletSystemTest, ThingsThatAreNotEnemiesAreFlownThroughUntilTheLifetimeEnds) {
  Box("Wall", {1, 1, 8});
  player::BulletSystem& bullet = Fire({1, 1, 6}, {0, 0, 1});
  EXPECT_FLOAT_EQ(bullet.speed(), 14);
  StepSeconds(1);
  EXPECT_TRUE(bullet.sceneObject().ActiveSelf());
  // One second at speed 14 takes the bullet from z 6 to z 20, far beyond the wall at 8. The
  // tolerance is one frame of flight, 14 / 60.
  EXPECT_NEAR(bullet.transform().Position().z, 6 + 14, 14.0f / 60 + 1e-3f);
  StepSeconds(1.05);
  EXPECT_FALSE(bullet.sceneObject().ActiveSelf()) << "deactivated after 2 s";
}

TEST_F(BulletSystemTest, FliesAlongTheDirectionGivenWhateverItsLength) {
  // The direction has length 5. Scaled to unit length it keeps x / z = 3 / 4 = 0.75, and 0.5 s at
  // speed 14 gives 7 units; unscaled it would go five times as far.
  player::BulletSystem& bullet = Fire({0, 1, 0}, {3, 0, 4});
  StepSeconds(0.5);
  const platform::Vec3 moved = bullet.transform().Position() - platform::Vec3{0, 1, 0};
  EXPECT_NEAR(moved.x / moved.z, 0.75f, 1e-3f);
  EXPECT_NEAR(glm::length(moved), 7, 14.0f / 60 + 1e-3f);
}

TEST_F(BulletSystemTest, FliesAlongItsNewFacingWhenItIsTurnedInFlight) {
  struct Case {
    const char* what;
    bool underParent;  // turned by a parent it was put under, else turned itself
  };
  for (const Case c : {Case{"turned itself", false}, Case{"turned by its parent", true}}) {
    player::BulletSystem& bullet = Fire({0, 1, 0}, {0, 0, 1});
    platform::Transform& t = bullet.transform();
    Step(15);
    const platform::Quat facingX = platform::math::LookRotation({1, 0, 0});
    if (c.underParent) {
      platform::SceneObject& parent = Create("Carrier");
      bullet.sceneObject().SetParent(&parent);
      Step(15);
      parent.transform().SetRotation(facingX);
    } else {
      t.SetRotation(facingX);
    }
    // Read after the turn, because rotating the parent also swings the bullet around it. The 15
    // frames that follow are 0.25 s, so the expected path is 14 x 0.25 = 3.5 units along x.
    const platform::Vec3 from = t.Position();
    Step(15);
    const platform::Vec3 moved = t.Position() - from;
    EXPECT_NEAR(moved.x, 14 * 0.25f, 1e-3f) << c.what;
    EXPECT_NEAR(moved.z, 0, 1e-3f) << c.what;
  }
}

struct LookCase {
  int ammoLevel;
  const char* shown;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << "ammunition level " << c.ammoLevel; }

class BulletLook : public BulletSystemTest, public ::testing::WithParamInterface<LookCase> {};

// The level is recorded before the gunner is created, and the bullet is fired after that. Checking
// ten looks by name proves that the expected one is on and the other nine are off. Level 12 has no
// look of its own and is expected to show Look_1.
TEST_P(BulletLook, FollowsTheAmmunitionLevelWhenThereIsAModelForIt) {
  Record().AmmoLevel = GetParam().ammoLevel;
  UseTables({5}, {0.5f}, std::vector<float>(12, 1));  // a damage for every level played here
  CreateGunner();
  platform::SceneObject& bullet = Fire({1, 1, 6}, {0, 0, 1}).sceneObject();
  for (int level = 1; level <= 10; ++level) {
    const std::string name = "Look_" + std::to_string(level);
    EXPECT_EQ(bullet.Find(name)->ActiveSelf(), name == GetParam().shown) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(AmmunitionLevels, BulletLook,
                         ::testing::Values(LookCase{3, "Look_3"}, LookCase{10, "Look_10"}, LookCase{12, "Look_1"}));

}  // namespace
