/*
 * Registers builders that assemble a zombie from its settings, and adds the object that runs a
 * level's waves. A zombie's root carries physics, life and attack logic, while a child "Model"
 * carries the visible parts, the animator and the pose; the builder creates both halves first and
 * then links them by pointers. The factory and the floating texts are given template names, so
 * registration has to come before those names are looked up. The animator controllers are the
 * state that zombies share, in a table which a static reset empties.
 */
#include "content/enemy/EnemyTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/common/SceneBuilders.h"
#include "content/common/UiBuilder.h"
#include "content/enemy/EnemySettings.h"
#include "content/enemy/ZombiePose.h"
#include "game/enemy/EnemyAnimationCallbackSystem.h"
#include "game/enemy/EnemyAnimationSystem.h"
#include "game/enemy/EnemyFactory.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/enemy/EnemySystem.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "game/enemy/WaveConfig.h"
#include "game/presentation/Text3DSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/physics/Body.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"

namespace content::enemy {

namespace {

using platform::Color;
using platform::PrimitiveShape;
using platform::SceneObject;
using platform::Vec3;

enum class Kind { Normal, Speed, Big };

// The normal zombie's built-in numbers are the member defaults of ZombieSettings. The other two
// are filled by position, so a field inserted or moved in that struct shifts their values: the
// speed zombie's list starts with life 1.5, prize 12, movement speed 2.
const ZombieSettings& SettingsOf(Kind kind) {
  static const ZombiesSettings defaults = [] {
    ZombiesSettings s;
    s.speed = {1.5f, 12, 2.0f, 0.5f, 0.7f, {0.68f, 0.78f, 0.25f, 1}, 1.7f, 0.22f, 1, 0.6f, 0.35f};
    s.big = {8, 30, 0.6f, 2, 1.5f, {0.16f, 0.36f, 0.16f, 1}, 1.7f, 0.3f, 1.5f, 0.6f, 0.35f};
    return s;
  }();
  const ZombiesSettings& all = SettingsOr(
      kZombiesAsset, defaults, "[Enemy] The settings asset \"Zombies\" is missing; zombies use built-in numbers");
  switch (kind) {
    case Kind::Speed: return all.speed;
    case Kind::Big: return all.big;
    default: return all.normal;
  }
}

// ZombiePose picks its pose by comparing these state names, so a state renamed here alone would
// silently fall back to the upright pose. "Stand" has no pose of its own and uses that one on
// purpose of nothing more than its name.
std::shared_ptr<platform::AnimatorController> BuildZombieController(const ZombieSettings& settings) {
  auto attack = Clip("Zombie_attack", settings.attackClipLength, false);
  attack->AddEvent(settings.attackHitTime, "InvokeAttackEvent");

  auto controller = std::make_shared<platform::AnimatorController>("Zombie");
  for (const char* trigger : {"Attack_trigger", "Die_trigger", "Idle_trigger", "Hit_trigger"})
    controller->AddTrigger(trigger);
  controller->AddState("Walk", Clip("Zombie_walk", 1.0f, true));
  controller->AddState("Attack", attack);
  controller->AddState("Stand", Clip("Zombie_stand", 1.0f, true));
  controller->AddState("Hit", Clip("Zombie_hit", 0.3f, false));
  controller->AddState("Idle", Clip("Zombie_idle", 2.0f, true));
  controller->AddState("Die", Clip("Zombie_die", 1.0f, false));
  // Die can be entered from every other state and has no way out. Without NoSelfTransition a
  // second trigger could start the death again.
  controller->AddAnyStateTransition("Die").If("Die_trigger").NoSelfTransition();
  // Idle is not among the sources: once there, a zombie can only go on to Die.
  for (const char* from : {"Walk", "Stand", "Attack", "Hit"}) {
    controller->AddTransition(from, "Idle").If("Idle_trigger");
    controller->AddTransition(from, "Attack").If("Attack_trigger");
  }
  // A hit interrupts walking only, so it can't cut an attack short before its blow lands. Hit
  // returns to Walk when its 0.3 s clip has played once, but Attack ends in Stand, and nothing
  // leads from Stand back to Walk: a zombie that has begun to attack stays where it is in the
  // state machine's terms.
  controller->AddTransition("Walk", "Hit").If("Hit_trigger");
  controller->AddTransition("Hit", "Walk").ExitTime(1);
  controller->AddTransition("Attack", "Stand").ExitTime(1);
  return controller;
}

// Zombies with the same clip timings share one controller: it only describes the state machine,
// each animator keeps its own parameters and playhead, and one shared table stays warm in the
// caches where a horde would read a thousand copies of it every frame.
struct SharedController {
  // These two numbers are the key, being the only settings BuildZombieController reads. If it
  // comes to read another one, that has to join the key and the comparison, or zombies with
  // different numbers would get the same controller.
  float attackClipLength;
  float attackHitTime;
  std::shared_ptr<platform::AnimatorController> controller;
};
std::vector<SharedController>& SharedControllers() {
  static std::vector<SharedController> shared;
  return shared;
}
// Initialised for its side effect, the registration. After a reset the next zombie finds the table
// empty and builds a new controller.
const bool g_sharedControllersReset = platform::StaticResets::Register([] { SharedControllers().clear(); });

// Exact comparison of floats works because the values are taken from the settings unchanged, not
// computed. With the built-in numbers all three kinds have 0.6 and 0.35, so the table holds a
// single entry.
std::shared_ptr<platform::AnimatorController> ZombieController(const ZombieSettings& settings) {
  for (const SharedController& s : SharedControllers())
    if (s.attackClipLength == settings.attackClipLength && s.attackHitTime == settings.attackHitTime)
      return s.controller;
  SharedControllers().push_back({settings.attackClipLength, settings.attackHitTime, BuildZombieController(settings)});
  return SharedControllers().back().controller;
}

platform::MeshRenderer& AddPart(SceneObject& parent, const char* name, PrimitiveShape shape, const Vec3& position,
                                const Vec3& scale, const Color& color) {
  auto material = std::make_shared<platform::Material>(std::string("Zombie_") + name, "Dissolve");
  material->SetColor("_BaseColor", color);
  material->SetFloat("_CutOff", 2);
  return content::AddMesh(AddChild(parent, name, position, scale), shape, std::move(material));
}

// Sizes are worked out unscaled and the root's scale enlarges the result: the built-in big zombie
// is 1.7 tall here and 1.7 x 1.5 = 2.55 in the world.
void BuildZombie(SceneObject& root, Kind kind) {
  const ZombieSettings& settings = SettingsOf(kind);
  const Color skin = settings.color.ToColor();
  const Color dark = Color::Lerp(skin, Color{0.05f, 0.08f, 0.05f, 1}, 0.35f);
  const float height = settings.height;
  const float radius = settings.radius;
  root.transform().SetLocalScale(Vec3(settings.scale));

  // The body never falls or tips over: it walks on the ground plane.
  auto& body = root.AddComponent<platform::Body>();
  body.constraints = platform::BodyConstraints::FreezePositionY | platform::BodyConstraints::FreezeRotation;
  auto& volume = root.AddComponent<platform::CapsuleCollider>();
  volume.SetRadius(radius);
  volume.SetHeight(height);
  // Half the height up, the capsule stands on the root's origin, which is therefore at the feet.
  volume.SetCenter({0, height * 0.5f, 0});

  auto& system = root.AddComponent<game::enemy::EnemySystem>();
  system.SetMovementSpeed(settings.movementSpeed);
  system.SetDamage(settings.damage);
  system.SetTimeBetweenAttack(settings.timeBetweenAttack);
  auto& life = root.AddComponent<game::enemy::EnemyLifeSystem>();
  life.SetLife(settings.life);
  life.SetMoneyPrize(settings.moneyPrize);
  life.SetDeathSound(kind == Kind::Big ? "death_big" : kind == Kind::Speed ? "death_speed" : "death_normal");
  auto& animation = root.AddComponent<game::enemy::EnemyAnimationSystem>();
  root.AddComponent<game::presentation::Text3DSystem>().SetTextTemplate(std::string(kFloatingTextTemplate));

  // The model: a capsule body with a head and two arms reaching forward, tilting about the feet.
  SceneObject& model = root.CreateChild("Model");
  // The head overlaps the body by a fifth of its size, so no gap shows at the neck. With height
  // 1.7 and radius 0.3 the head is 0.405 and the body 1.376 tall; the head reaches from 1.295 to
  // 1.7.
  const float headSize = radius * 1.35f;
  const float bodyHeight = height - headSize * 0.8f;
  auto& bodyMesh = AddPart(model, "Body", PrimitiveShape::Capsule, {0, bodyHeight * 0.5f, 0},
                           {radius * 2, bodyHeight * 0.5f, radius * 2}, skin);
  // The body stays out of this list because ZombiePose reads the cut-off from it and copies the
  // value to the parts. The head has to come first, as the flash colours below go by index.
  std::vector<platform::Ref<platform::MeshRenderer>> parts;
  parts.emplace_back(&AddPart(model, "Head", PrimitiveShape::Sphere, {0, height - headSize * 0.5f, radius * 0.15f},
                              Vec3(headSize), dark));
  const float shoulder = bodyHeight * 0.78f;
  const Vec3 arm{radius * 0.4f, radius * 0.4f, radius * 2.2f};
  // The arms start inside the body: at radius 0.3 an arm is 0.66 long with its centre at z 0.531,
  // so it runs from 0.201 to 0.861.
  parts.emplace_back(&AddPart(model, "LeftArm", PrimitiveShape::Box, {-(radius + arm.x * 0.3f), shoulder, radius + arm.z * 0.35f},
                              arm, skin));
  parts.emplace_back(&AddPart(model, "RightArm", PrimitiveShape::Box, {radius + arm.x * 0.3f, shoulder, radius + arm.z * 0.35f},
                              arm, skin));

  life.AddFlashPart(&bodyMesh, skin);
  // Has to run before the parts are moved into ZombiePose, which leaves this vector without them.
  for (size_t i = 0; i < parts.size(); ++i) life.AddFlashPart(parts[i].Get(), i == 0 ? dark : skin);

  // Animator and pose sit on the model, so the pose's tilt turns the visible parts and leaves the
  // root, with its collider and heading, alone.
  auto& animator = model.AddComponent<platform::Animator>();
  animator.SetController(ZombieController(settings));
  model.AddComponent<game::enemy::EnemyAnimationCallbackSystem>().SetEnemySystem(&system);
  model.AddComponent<ZombiePose>().Bind(&animator, &model, &bodyMesh, std::move(parts));
  system.SetSkinnedMesh(&bodyMesh);
  system.SetEnemyAnimationSystem(&animation);
  animation.SetAnimator(&animator);

  // Both bursts hang on the root and so don't tilt with the model. The braces fill BurstLook in
  // order: colour, count, speed, lifetime, size; the end size and the spread keep their defaults
  // of 0.3.
  life.SetHitFX(
      &AddBurst(root, "HitFX", {0, height * 0.6f, 0}, {Color{0.75f, 0.1f, 0.08f, 1}, 8, 2.2f, 0.35f, 0.1f}));
  life.SetDisappearedFX(&AddBurst(root, "DisappearedFX", {0, height * 0.45f, 0},
                                  {Color{0.45f, 0.8f, 0.35f, 0.9f}, 18, 1.2f, 1.0f, 0.22f}));
}

void BuildFloatingText(SceneObject& root) {
  auto& text = root.AddComponent<platform::WorldText>();
  text.fontSize = 0.55f;
  text.bold = true;
}

}  // namespace

// The settings are read when a template is built, not at registration.
void RegisterEnemyTemplates() {
  using platform::ObjectTemplates;
  ObjectTemplates::Register(std::string(kNormalZombieTemplate), [](SceneObject& root) { BuildZombie(root, Kind::Normal); });
  ObjectTemplates::Register(std::string(kSpeedZombieTemplate), [](SceneObject& root) { BuildZombie(root, Kind::Speed); });
  ObjectTemplates::Register(std::string(kBigZombieTemplate), [](SceneObject& root) { BuildZombie(root, Kind::Big); });
  ObjectTemplates::Register(std::string(kFloatingTextTemplate), &BuildFloatingText);
}

// Without the asset the level still gets its wave object, with the default spawn rectangle (x -2
// to 4, z 14 to 18) and an empty list of plans.
void AddEnemyToLevel(platform::Scene& scene) {
  auto settings = platform::SettingsAssets::Load<EnemyWavesSettings>(kEnemyWavesAsset);
  if (!settings) {
    platform::Log::Error("[Waves] The settings asset \"EnemyWaves\" is missing; the level has no wave plan");
    settings = std::make_shared<EnemyWavesSettings>();
  }
  std::vector<std::shared_ptr<const game::enemy::WaveConfig>> plans;
  // Plans keep the asset's order, and a missing one closes the gap: of A, B, C without B, C moves
  // from index 2 to 1.
  for (const std::string& name : settings->wavePlans) {
    auto plan = platform::SettingsAssets::Load<game::enemy::WaveConfig>(name);
    if (plan) plans.push_back(std::move(plan));
    else platform::Log::Error("[Waves] The wave plan \"" + name + "\" is missing; it is left out");
  }

  SceneObject& holder = scene.CreateObject(std::string(kWaveSystemName));
  auto& factory = holder.AddComponent<game::enemy::EnemyFactory>();
  // The slot numbers follow the order of Kind; swapping two templates changes which zombie a slot
  // yields.
  factory.SetEnemyTemplate(0, std::string(kNormalZombieTemplate));
  factory.SetEnemyTemplate(1, std::string(kSpeedZombieTemplate));
  factory.SetEnemyTemplate(2, std::string(kBigZombieTemplate));
  auto& waves = holder.AddComponent<game::enemy::EnemyWaveSystem>();
  waves.SetEnemyFactory(&factory);
  waves.SetSpawnArea(settings->xMin, settings->xMax, settings->zMin, settings->zMax);
  waves.SetWaveConfigs(std::move(plans));
}

}  // namespace content::enemy
