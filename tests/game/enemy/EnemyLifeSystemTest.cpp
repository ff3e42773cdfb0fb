/*
 * Checks what a hit does to a zombie, what its death reports and pays, and how the factory builds
 * each kind. Damage enters through ReceiveDamage, called directly or by a bullet during a physics
 * step; it lowers the life and shows a hit text, and the killing hit also raises the kill, prize
 * and wave-check events before the money is credited and saved. The event signals are shared by
 * all tests, so handlers have to be removed again after use.
 */
#include "game/enemy/EnemyLifeSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EnemyFixture.h"
#include "game/core/LevelEvents.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyDieState.h"
#include "game/enemy/EnemyMovementState.h"
#include "game/player/BulletSystem.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/base/FileSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace enemytest;

namespace {

class EnemyLifeSystemTest : public EnemyTest {
protected:
  // The handlers hold references to locals of the test body, so one left subscribed would write to
  // a dead stack frame at the next raise. Removal by `this` drops those of this test. The
  // add-enemy signal is not listed because the test that uses it removes its own handler.
  void TearDown() override {
    core::WaveEvents::onKillEnemy.RemoveAll(this);
    core::WaveEvents::onGetPrizeFromEnemy.RemoveAll(this);
    core::WaveEvents::onCheckWaveState.RemoveAll(this);
    core::LevelEvents::onUpdateMoney.RemoveAll(this);
    EnemyTest::TearDown();
  }

  // A live bullet of the gunner, already overlapping whatever is at `pos`.
  player::BulletSystem& FireBulletAt(platform::Vec3 pos, float damage) {
    platform::SceneObject& bullet = Create("Bullet");
    bullet.transform().SetPosition(pos);
    bullet.AddComponent<platform::SphereCollider>().isTrigger = true;
    auto& observer = bullet.AddComponent<presentation::TriggerObserver>();
    auto& system = bullet.AddComponent<player::BulletSystem>();
    system.SetTriggerObserver(&observer);
    system.Initialize(damage, {0, 0, 1});
    return system;
  }

  // Reads the balance from the file text, so a credit that exists only in memory is not mistaken
  // for a saved one. The searched key is 8 characters long, so at + 8 is where the number starts,
  // and stoi stops after its last digit. The result is -1 when the file or the key is absent,
  // which differs from a saved 0.
  int SavedMoney() {
    std::string text;
    platform::ReadFile(dataDir() / "PlayerSave.save", text, nullptr);
    const auto at = text.find("\"Money\":");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 8));
  }
};

}  // namespace

TEST_F(EnemyLifeSystemTest, TwoBulletsInOnePhysicsStepOnALifeOneZombieKillAndPayOnce) {
  auto numbers = kZombies[0];
  // With life 1 and damage 1 either bullet kills alone, so the second would pay a second prize if
  // a dead zombie still took hits.
  numbers.life = 1;
  // The numbers are captured by value, so the stored builder does not depend on this local. It is
  // registered before Create so that the factory builds the normal zombie with life 1.
  platform::ObjectTemplates::Register("TestZombie_Normal", [numbers](platform::SceneObject& root) { BuildZombie(root, numbers); });
  platform::SceneObject* zombie = _factory->Create({1, 0, 12}, core::ZOMBIE_TYPE::NORMAL);
  int kills = 0;
  core::WaveEvents::onKillEnemy.Subscribe(this, [&](enemy::EnemyLifeSystem&) { ++kills; });

  player::BulletSystem& first = FireBulletAt({1, 1, 12}, 1);
  player::BulletSystem& second = FireBulletAt({1, 1.2f, 12}, 1);
  // A frame need not contain a physics step, so frames are run until the counter moves. Both
  // bullets overlap the zombie in that one step.
  const uint64_t steps = engine().time().physicsStepCount;
  while (engine().time().physicsStepCount == steps) Step(1);

  EXPECT_TRUE(Life(zombie).isDead());
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Record().Money, 10);
  EXPECT_EQ(SavedMoney(), 10);
  EXPECT_TRUE(!first.sceneObject().ActiveSelf() || !second.sceneObject().ActiveSelf()) << "the killing bullet is spent";
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u) << "no second hit text, no second prize";
  EXPECT_EQ(texts[0].first, "-1");
  EXPECT_EQ(texts[1].first, "+10$");
  // Gives a late second hit or prize half a second to show itself.
  StepSeconds(0.5);
  EXPECT_EQ(Record().Money, 10);
  EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(EnemyLifeSystemTest, HitTextsShowTheFullDamageAndTheKillShowsBothTexts) {
  struct Case {
    float damage;
    const char* text;
    bool kills;
  };
  // Each case gets a fresh zombie of life 8. The last one ends at 8 - 25 = -17: life is not
  // clamped at zero, and the text shows the full 25, not the 8 that were left.
  const Case cases[] = {{1, "-1", false}, {0.5f, "-0.5", false}, {1.5f, "-1.5", false}, {25, "-25", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::SceneObject* zombie = _factory->Create({0, 0, 15}, core::ZOMBIE_TYPE::BIG);
    const size_t before = Texts().size();
    Life(zombie).ReceiveDamage(c.damage, {0, 1, 15});
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), before + (c.kills ? 2 : 1));
    EXPECT_EQ(texts[before].first, c.text);
    EXPECT_EQ(texts[before].second, (platform::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(Life(zombie).life(), 8 - c.damage);
    EXPECT_EQ(Life(zombie).isDead(), c.kills);
    if (c.kills) {
      EXPECT_EQ(texts[before + 1].first, "+30$");
      EXPECT_EQ(texts[before + 1].second, (platform::Color{0, 1, 0, 1}));
    }
  }
  Step(30);
  std::vector<platform::SceneObject*> roots;
  scene().GetRootObjects(roots);
  int checked = 0;
  for (platform::SceneObject* root : roots) {
    auto* text = root->GetComponent<platform::WorldText>();
    if (!text) continue;
    // Prize texts end in a dollar sign and settle at scale 1; hit texts settle at 1 / 1.5, about
    // 0.667.
    const float expected = text->GetText().back() == '$' ? 1.0f : 1 / 1.5f;
    EXPECT_NEAR(root->transform().LocalScale().x, expected, 1e-4f) << text->GetText();
    EXPECT_NEAR(root->transform().Position().y, 1.5f + 0.5f * 1.5f, 0.8f);
    ++checked;
  }
  // Four hit texts and one prize text. The count also keeps the loop above from passing because it
  // found no text at all.
  EXPECT_EQ(checked, 5);
}

TEST_F(EnemyLifeSystemTest, DeathReportsInOrderAndTheLevelCanBeWonBeforeThePrizeIsCredited) {
  platform::SceneObject* zombie = _factory->Create({0, 0, 15}, core::ZOMBIE_TYPE::SPEED);
  std::vector<std::string> order;
  int moneyAtCheck = -1;
  core::WaveEvents::onKillEnemy.Subscribe(this, [&](enemy::EnemyLifeSystem& e) {
    EXPECT_EQ(&e, &Life(zombie));
    order.push_back("kill");
  });
  core::WaveEvents::onGetPrizeFromEnemy.Subscribe(this, [&](int32_t prize) { order.push_back("prize " + std::to_string(prize)); });
  core::WaveEvents::onCheckWaveState.Subscribe(this, [&] {
    order.push_back("check");
    // Read inside the handler, because the prize is already credited by the time ReceiveDamage
    // returns.
    moneyAtCheck = Record().Money;
  });
  core::LevelEvents::onUpdateMoney.Subscribe(this, [&](int32_t amount) {
    order.push_back("money " + std::to_string(amount) + " now " + std::to_string(Record().Money));
  });
  // Exactly the life of a speed zombie, so it ends at 0. The events are raised within this call,
  // so the list is complete when it returns.
  Life(zombie).ReceiveDamage(1.5f, {});
  EXPECT_EQ(order, (std::vector<std::string>{"kill", "prize 12", "check", "money 12 now 12"}));
  EXPECT_EQ(moneyAtCheck, 0) << "the wave check runs before the prize is paid";
  EXPECT_EQ(SavedMoney(), 12);
  EXPECT_TRUE(IsIn<enemy::EnemyDieState>(zombie));
  auto* animator = zombie->GetComponentInChildren<platform::Animator>();
  EXPECT_TRUE(animator->IsTriggerSet(enemy::EnemyAnimationSystem::DieID));

  Life(zombie).ReceiveDamage(3, {});
  EXPECT_EQ(order.size(), 4u) << "a dead zombie ignores damage";
  EXPECT_FLOAT_EQ(Life(zombie).life(), 0);
}

TEST_F(EnemyLifeSystemTest, TheFactoryMakesEachKindFromItsTemplateAndNoneAsNormal) {
  // Life tells which template was used. NONE and the out-of-range value 7 both come out with life
  // 2, the normal zombie's.
  const std::pair<core::ZOMBIE_TYPE, float> cases[] = {{core::ZOMBIE_TYPE::NORMAL, 2},
                                                        {core::ZOMBIE_TYPE::SPEED, 1.5f},
                                                        {core::ZOMBIE_TYPE::BIG, 8},
                                                        {core::ZOMBIE_TYPE::NONE, 2},
                                                        {static_cast<core::ZOMBIE_TYPE>(7), 2}};
  int announced = 0;
  core::WaveEvents::onAddEnemy.Subscribe(this, [&](enemy::EnemyLifeSystem&) { ++announced; });
  for (const auto& [kind, life] : cases) {
    platform::SceneObject* zombie = _factory->Create({2, 0, 17}, kind);
    ASSERT_NE(zombie, nullptr);
    EXPECT_FLOAT_EQ(Life(zombie).life(), life) << static_cast<int>(kind);
    EXPECT_EQ(zombie->transform().Position(), platform::Vec3(2, 0, 17));
    EXPECT_TRUE(IsIn<enemy::EnemyMovementState>(zombie));
  }
  EXPECT_EQ(announced, 5) << "each zombie announces itself while it is made";
  core::WaveEvents::onAddEnemy.RemoveAll(this);
}

TEST_F(EnemyLifeSystemTest, AMissingTemplateIsLoggedAndMakesNothing) {
  // Slot 2 belongs to the big zombie, the kind asked for next.
  _factory->SetEnemyTemplate(2, "NoSuchZombie");
  EXPECT_EQ(_factory->Create({0, 0, 15}, core::ZOMBIE_TYPE::BIG), nullptr);
  EXPECT_TRUE(log().Contains("NoSuchZombie"));
  // One past the last slot: the call is answered with a log line.
  _factory->SetEnemyTemplate(3, "TestZombie_Big");
  EXPECT_TRUE(log().Contains("no template slot 3"));
}

TEST_F(EnemyLifeSystemTest, AHitFlashesTheZombiesPartsTowardsWhiteAndTheyComeBack) {
  platform::SceneObject* zombie = _factory->Create({1, 0, 12}, core::ZOMBIE_TYPE::BIG);
  auto* mesh = zombie->GetComponentInChildren<platform::MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  const platform::Color skin{0.2f, 0.5f, 0.2f, 1};
  // The resting colour is handed over with the part, which gives the flash a fixed colour to
  // return to.
  Life(zombie).AddFlashPart(mesh, skin);
  const int baseColor = platform::Material::PropertyToId("_BaseColor");
  const auto colour = [&] { return mesh->GetMaterial().GetColor(baseColor); };
  // Compared with a small tolerance, since the colour is blended; alpha is left out.
  const auto back = [&] {
    const platform::Color c = colour();
    return std::abs(c.r - skin.r) < 1e-5f && std::abs(c.g - skin.g) < 1e-5f && std::abs(c.b - skin.b) < 1e-5f;
  };

  // The test deals three hits of 1 to a zombie of life 8, so it stays alive throughout and no
  // death effect disturbs the colours.
  Life(zombie).ReceiveDamage(1, {1, 1, 12});
  Step(1);
  const platform::Color lit = colour();
  EXPECT_GT(lit.r, 0.7f);
  EXPECT_GT(lit.b, 0.7f) << "lit towards white";
  EXPECT_FALSE(Life(zombie).isDead());
  // Waits 0.05 s longer than the flash lasts, so the check does not fall on its last frame.
  StepSeconds(enemy::EnemyLifeSystem::kFlashDuration + 0.05);
  EXPECT_TRUE(back());

  // A second hit in the middle of a flash starts it again, and it still ends at the skin colour.
  Life(zombie).ReceiveDamage(1, {1, 1, 12});
  StepSeconds(0.05);
  Life(zombie).ReceiveDamage(1, {1, 1, 12});
  Step(1);
  EXPECT_GT(colour().r, 0.7f);
  StepSeconds(enemy::EnemyLifeSystem::kFlashDuration + 0.05);
  EXPECT_TRUE(back());
}
