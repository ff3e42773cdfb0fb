/*
 * Supplies the EnemyTest base class that the zombie tests build on. SetUp registers the templates,
 * bootstraps the singletons and loads the save before it uses the player factory and creates the
 * enemy factory. Tests then spawn zombies through _factory or SpawnNearGunner and look into them
 * with the static helpers. The numbers in kZombies shape the templates and also serve as the
 * expected values, so changing a row changes what the tests have to expect.
 */
#pragma once
// A level in miniature for the zombie tests: three zombie templates built like the game's (body,
// capsule volume, the four zombie components, an animated model whose attack clip lands its blow
// at 0.35 s), a floating-text template, a gunner registered with the player factory, the player
// record, and a factory.

#include <memory>
#include <string>
#include <vector>

#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "game/enemy/EnemyAnimationCallbackSystem.h"
#include "game/enemy/EnemyAnimationSystem.h"
#include "game/enemy/EnemyFactory.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/enemy/EnemySystem.h"
#include "game/player/PlayerFactory.h"
#include "game/presentation/Text3DSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "testkit/EngineTest.h"

namespace enemytest {

using namespace game;

// The gunner stands a quarter unit below y = 0, which is why SpawnNearGunner adds 0.25 to put its
// zombies at height 0.
inline constexpr platform::Vec3 kGunnerPosition{1, -0.25f, 3.5f};
inline constexpr float kAttackHitTime = 0.35f;

// The stats that differ between the kinds. Speed is in units per second and attackPeriod in
// seconds.
struct ZombieNumbers {
  const char* name;
  float life;
  int prize;
  float speed;
  float damage;
  float attackPeriod;
};

// Row order matters: SetUp binds row i to factory slot i, and tests cast 0, 1 and 2 to ZOMBIE_TYPE
// to pick the matching row.
inline const ZombieNumbers kZombies[3] = {
    {"TestZombie_Normal", 2, 10, 1.0f, 1, 1.0f},
    {"TestZombie_Speed", 1.5f, 12, 2.0f, 0.5f, 0.7f},
    {"TestZombie_Big", 8, 30, 0.6f, 2, 1.5f},
};

// Builds a small state machine in which the attack, idle and death triggers work from whatever
// state is playing. Trigger and state names are plain strings, so they have to match the ones the
// animation components use.
inline std::shared_ptr<platform::AnimatorController> MakeZombieController() {
  auto walk = std::make_shared<platform::AnimationClip>();
  walk->name = "Walk";
  walk->loop = true;
  auto attack = std::make_shared<platform::AnimationClip>();
  attack->name = "Attack";
  attack->length = 0.6f;
  // The blow comes from this clip event and not from the attack trigger, so the gunner is hurt
  // 0.35 s into the 0.6 s clip.
  attack->AddEvent(kAttackHitTime, "InvokeAttackEvent");
  auto stand = std::make_shared<platform::AnimationClip>();
  stand->name = "Stand";
  stand->loop = true;
  auto controller = std::make_shared<platform::AnimatorController>("Zombie");
  // Hit_trigger is declared without a transition, so setting it leaves the current state alone.
  for (const char* trigger : {"Attack_trigger", "Die_trigger", "Idle_trigger", "Hit_trigger"})
    controller->AddTrigger(trigger);
  controller->AddState("Walk", walk);
  controller->AddState("Attack", attack);
  controller->AddState("Stand", stand);
  controller->AddState("Idle", stand);
  controller->AddState("Die", stand);
  controller->AddAnyStateTransition("Attack").If("Attack_trigger");
  // Leaves Attack when the clip has played through once, at 0.6 s. Even the shortest attack
  // period, 0.7 s, is longer, so each swing finishes before the next trigger.
  controller->AddTransition("Attack", "Stand").ExitTime(1);
  // Idle and Die refuse to re-enter themselves, so a repeated trigger does not restart them.
  // Attack has no such limit.
  controller->AddAnyStateTransition("Idle").If("Idle_trigger").NoSelfTransition();
  controller->AddAnyStateTransition("Die").If("Die_trigger").NoSelfTransition();
  return controller;
}

// Assembles one zombie in two stages: the gameplay components on the root first, then the model
// child. The references between them are set last because the mesh and animator do not exist until
// the child does.
inline void BuildZombie(platform::SceneObject& root, const ZombieNumbers& numbers) {
  auto& body = root.AddComponent<platform::Body>();
  // Physics may move the zombie along x and z only. Its height stays fixed, and collisions cannot
  // tip or spin it.
  body.constraints = platform::BodyConstraints::FreezePositionY | platform::BodyConstraints::FreezeRotation;
  auto& volume = root.AddComponent<platform::CapsuleCollider>();
  // A height of 1.7 centred at 0.85 spans y from 0 to 1.7, so the root's origin is at the feet.
  volume.SetCenter({0, 0.85f, 0});
  volume.SetRadius(0.3f);
  volume.SetHeight(1.7f);
  auto& system = root.AddComponent<enemy::EnemySystem>();
  system.SetMovementSpeed(numbers.speed);
  system.SetDamage(numbers.damage);
  system.SetTimeBetweenAttack(numbers.attackPeriod);
  auto& life = root.AddComponent<enemy::EnemyLifeSystem>();
  life.SetLife(numbers.life);
  life.SetMoneyPrize(numbers.prize);
  auto& animation = root.AddComponent<enemy::EnemyAnimationSystem>();
  root.AddComponent<presentation::Text3DSystem>().SetTextTemplate("TestText");

  platform::SceneObject& model = root.CreateChild("Model");
  auto& mesh = model.AddComponent<platform::MeshRenderer>();
  mesh.shape = platform::PrimitiveShape::Capsule;
  auto material = std::make_shared<platform::Material>("Zombie", "Dissolve");
  // 2 is the intact look. Dying drives the value down to -2 on the zombie's own material instance,
  // while this shared one stays at 2.
  material->SetFloat("_CutOff", 2);
  mesh.SetSharedMaterial(material);
  auto& animator = model.AddComponent<platform::Animator>();
  animator.SetController(MakeZombieController());
  model.AddComponent<enemy::EnemyAnimationCallbackSystem>().SetEnemySystem(&system);
  system.SetSkinnedMesh(&mesh);
  system.SetEnemyAnimationSystem(&animation);
  animation.SetAnimator(&animator);

  auto& hit = root.CreateChild("HitFX").AddComponent<platform::ParticleEffect>();
  // Keeps the effect from starting as soon as the zombie appears; the same goes for the
  // disappearance effect below.
  hit.playOnAwake = false;
  life.SetHitFX(&hit);
  auto& gone = root.CreateChild("DisappearedFX").AddComponent<platform::ParticleEffect>();
  gone.playOnAwake = false;
  life.SetDisappearedFX(&gone);
}

class EnemyTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The builder captures its row by value, so each template keeps its own numbers.
    for (const ZombieNumbers& numbers : kZombies)
      platform::ObjectTemplates::Register(numbers.name, [numbers](platform::SceneObject& root) { BuildZombie(root, numbers); });
    platform::ObjectTemplates::Register("TestText", [](platform::SceneObject& root) {
      root.AddComponent<platform::WorldText>();
    });
    framework::app::SingletonBootstrap::BeforeFirstScene();
    core::SaveMaster::LoadAll();
    _gunner = &Create("Gunner");
    _gunner->transform().SetPosition(kGunnerPosition);
    // Tells the player factory which object is the gunner. It has to follow the bootstrap, since
    // the factory's instance is dereferenced here.
    player::PlayerFactory::Instance()->objReference = platform::Ref<platform::SceneObject>(_gunner);
    _factory = &Create("EnemyFactory").AddComponent<enemy::EnemyFactory>();
    for (int i = 0; i < 3; ++i) _factory->SetEnemyTemplate(i, kZombies[i].name);
  }

  // A zombie of `kind` placed `distance` units from the gunner along +z (in his plane).
  platform::SceneObject* SpawnNearGunner(float distance, core::ZOMBIE_TYPE kind = core::ZOMBIE_TYPE::NORMAL) {
    // For a distance of 1.2 this gives {1, 0, 4.7}: the gunner's x, height 0, and 3.5 + 1.2 along
    // z.
    const platform::Vec3 pos = kGunnerPosition + platform::Vec3(0, 0.25f, 0) + platform::Vec3(0, 0, distance);
    return _factory->Create(pos, kind);
  }

  static enemy::EnemySystem& System(platform::SceneObject* zombie) { return *zombie->GetComponent<enemy::EnemySystem>(); }
  static enemy::EnemyLifeSystem& Life(platform::SceneObject* zombie) {
    return *zombie->GetComponent<enemy::EnemyLifeSystem>();
  }
  template <class S>
  static bool IsIn(platform::SceneObject* zombie) {
    // The cast also yields null when there is no current state, so such a zombie counts as being
    // in none.
    return dynamic_cast<S*>(System(zombie).CurrentState()) != nullptr;
  }
  static core::PlayerSave& Record() { return *core::SaveMaster::PlayerSave(); }

  // The texts shown so far by floating-text objects, in creation order.
  std::vector<std::pair<std::string, platform::Color>> Texts() {
    std::vector<std::pair<std::string, platform::Color>> out;
    std::vector<platform::SceneObject*> roots;
    // Looks at root objects only; a text parented under another object would not be listed.
    scene().GetRootObjects(roots);
    for (platform::SceneObject* root : roots)
      if (auto* text = root->GetComponent<platform::WorldText>()) out.emplace_back(text->GetText(), text->color);
    return out;
  }

  platform::SceneObject* _gunner = nullptr;
  enemy::EnemyFactory* _factory = nullptr;
};

}  // namespace enemytest
