/*
 * Builds the enemy side of a level from the registered templates and checks it against numbers
 * written out in the tests. The fixture readies the singletons, the save record and the templates,
 * and each test then adds the wave system to the scene. One test makes a zombie of each kind
 * through the factory that sits on the wave system's object and inspects its values, collider,
 * material and animation. The other plays no wave: it reads the plans from the same system and
 * compares each with the one before it.
 */
#include "content/enemy/EnemyTemplates.h"

#include <gtest/gtest.h>

#include <numeric>

#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "game/enemy/EnemyAnimationSystem.h"
#include "game/enemy/EnemyFactory.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/enemy/EnemySystem.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"
#include "testkit/EngineTest.h"

using namespace game;

namespace {

class EnemyContentTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    core::SaveMaster::LoadAll();
    content::enemy::RegisterEnemyTemplates();
  }
};

// One row of expected values. The period is the time between attacks, and the height is the y size
// of the capsule's bounds, with the model's scale already in it.
struct ZombieNumbers {
  core::ZOMBIE_TYPE kind;
  float life;
  int prize;
  float speed;
  float damage;
  float period;
  float height;
};

}  // namespace

TEST_F(EnemyContentTest, TheThreeZombiesCarryTheirDesignersNumbers) {
  content::enemy::AddEnemyToLevel(scene());
  ASSERT_NE(enemy::EnemyWaveSystem::Instance(), nullptr);
  enemy::EnemyFactory* factory = enemy::EnemyWaveSystem::Instance()->GetComponent<enemy::EnemyFactory>();
  ASSERT_NE(factory, nullptr);
  // The order of the rows matters: the normal zombie must come first because the fast one is
  // compared with its width, and the colours are later read by row number. The big one is the
  // normal height times 1.5, so 2.55.
  const ZombieNumbers table[] = {{core::ZOMBIE_TYPE::NORMAL, 2, 10, 1.0f, 1, 1.0f, 1.7f},
                                 {core::ZOMBIE_TYPE::SPEED, 1.5f, 12, 2.0f, 0.5f, 0.7f, 1.7f},
                                 {core::ZOMBIE_TYPE::BIG, 8, 30, 0.6f, 2, 1.5f, 1.7f * 1.5f}};
  std::vector<platform::Color> colors;
  float normalWidth = 0;
  for (const ZombieNumbers& z : table) {
    SCOPED_TRACE(static_cast<int>(z.kind));
    platform::SceneObject* zombie = factory->Create({0, 0, 15}, z.kind);
    ASSERT_NE(zombie, nullptr);
    auto& life = *zombie->GetComponent<enemy::EnemyLifeSystem>();
    auto& system = *zombie->GetComponent<enemy::EnemySystem>();
    EXPECT_FLOAT_EQ(life.life(), z.life);
    EXPECT_EQ(life.moneyPrize(), z.prize);
    EXPECT_FLOAT_EQ(system.movementSpeed(), z.speed);
    EXPECT_FLOAT_EQ(system.damage(), z.damage);
    EXPECT_FLOAT_EQ(system.timeBetweeenAttack(), z.period);

    auto* volume = zombie->GetComponent<platform::CapsuleCollider>();
    ASSERT_NE(volume, nullptr);
    const platform::Bounds bounds = volume->Bounds();
    EXPECT_NEAR(bounds.Size().y, z.height, 1e-3f) << "standing on the ground, this tall";
    EXPECT_NEAR(bounds.Min().y, 0, 1e-3f);
    // Width is checked only relative to the normal zombie, so the exact radius may change as long
    // as the fast one stays thinner.
    if (z.kind == core::ZOMBIE_TYPE::NORMAL) normalWidth = bounds.Size().x;
    if (z.kind == core::ZOMBIE_TYPE::SPEED) {
      EXPECT_LT(bounds.Size().x, normalWidth) << "thinner";
    }

    platform::MeshRenderer* mesh = system.skinnedMesh();
    ASSERT_NE(mesh, nullptr);
    // These are read from the shared material, so they are the values a zombie starts with before
    // any dissolve of its own.
    EXPECT_EQ(mesh->SharedMaterial()->Shader(), "Dissolve");
    EXPECT_FLOAT_EQ(mesh->SharedMaterial()->GetFloat("_CutOff"), 2);
    colors.push_back(mesh->SharedMaterial()->MainColor());

    platform::Animator* animator = system.enemyAnimationSystem()->animator();
    ASSERT_NE(animator, nullptr);
    for (int id : {enemy::EnemyAnimationSystem::AttackID, enemy::EnemyAnimationSystem::DieID,
                   enemy::EnemyAnimationSystem::IdleTrigger, enemy::EnemyAnimationSystem::HitTrigger})
      EXPECT_TRUE(animator->HasParameter(id));
    const auto& states = animator->Controller()->States();
    const int attack = animator->Controller()->FindState("Attack");
    // A state that is not found gives a negative index, which the cast to size_t below would turn
    // into a huge one, so the test has to stop here.
    ASSERT_GE(attack, 0);
    const platform::AnimationClip& clip = *states[static_cast<size_t>(attack)].clip;
    EXPECT_NEAR(clip.length, 0.6f, 1e-5f);
    // Exactly one event, since a second would call the attack function twice in one swing. It
    // comes at 0.35 of 0.6 seconds, and the whole clip is shorter than the shortest attack period
    // in the table, 0.7.
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].functionName, "InvokeAttackEvent");
    EXPECT_NEAR(clip.events[0].time, 0.35f, 1e-5f);
  }
  EXPECT_NE(colors[0], colors[1]);
  EXPECT_NE(colors[0], colors[2]);
  // Darkness is judged by the green channel alone, so a new colour for the big zombie must keep
  // its green below that of the normal one.
  EXPECT_LT(colors[2].g, colors[0].g) << "the big one is darker";
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(EnemyContentTest, TheLevelGetsAWaveSystemWithTwentyPlansOfGrowingDifficultyWithinTheirLimits) {
  content::enemy::AddEnemyToLevel(scene());
  enemy::EnemyWaveSystem* waves = enemy::EnemyWaveSystem::Instance();
  ASSERT_NE(waves, nullptr);
  EXPECT_EQ(waves->sceneObject().Name(), "EnemyWaveSystem");
  EXPECT_TRUE(log().Messages().empty());

  // Life per zombie, indexed by the number behind ZOMBIE_TYPE. It repeats the life column of the
  // table in the test above, so a change to a zombie's life has to be made in both places.
  const float lifeOf[] = {2, 1.5f, 8};
  float previousLife = 0, previousPace = 0;
  // One plan for each of the first twenty levels (the balance report's tuning, assets/README.md).
  ASSERT_EQ(waves->waveConfigs().size(), 20u);
  for (size_t p = 0; p < waves->waveConfigs().size(); ++p) {
    SCOPED_TRACE(p);
    const enemy::WaveConfig* plan = waves->waveConfigs()[p].get();
    ASSERT_NE(plan, nullptr);
    EXPECT_GE(plan->wavesCount, 3);
    // The lists may be longer than the number of waves; entries past wavesCount are not looked at.
    ASSERT_GE(plan->enemyPerWave.size(), static_cast<size_t>(plan->wavesCount));
    ASSERT_GE(plan->enemyTypePerWave.size(), static_cast<size_t>(plan->wavesCount));
    float totalLife = 0;
    for (int w = 0; w < plan->wavesCount; ++w) {
      const enemy::ZombieTypesClass& kinds = plan->enemyTypePerWave[static_cast<size_t>(w)];
      // The two lists run in parallel, the k-th count belonging to the k-th kind, so unequal
      // lengths would make the loop below read past the end of one.
      ASSERT_EQ(kinds.types.size(), kinds.countPerType.size());
      EXPECT_EQ(std::accumulate(kinds.countPerType.begin(), kinds.countPerType.end(), 0),
                plan->enemyPerWave[static_cast<size_t>(w)]);
      // Adds up the wave's life: three normal and two fast zombies give 3 * 2 + 2 * 1.5 = 9.
      for (size_t k = 0; k < kinds.types.size(); ++k)
        totalLife += lifeOf[static_cast<int>(kinds.types[k])] * static_cast<float>(kinds.countPerType[k]);
    }
    // Harder than the one before: more zombie life in all, or as much coming faster.
    const float pace = totalLife / plan->timeBetweenEnemySpawn;
    // Life may stay equal from one plan to the next, but pace must rise strictly. With 40 life in
    // both, a spawn interval going from 2 to 1.6 seconds lifts the pace from 20 to 25 and passes;
    // the same interval would fail. The first plan is compared with zero, so it needs some life.
    EXPECT_GE(totalLife, previousLife) << "no plan has less zombie life than the one before";
    EXPECT_GT(pace, previousPace) << "each plan is harder than the one before";
    previousLife = totalLife;
    previousPace = pace;
  }
}
