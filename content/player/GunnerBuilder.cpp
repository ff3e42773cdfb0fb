/*
 * Builds the gunner with his animation controller, rifle clips and object tree, and the world
 * canvas with his reload bar and bullet count. BuildGunner makes the body, guns, aim target and
 * effects first, then adds the game components and hands them pointers to those parts, so a part
 * has to exist before the component that takes it. The torso and the gun pivot both turn toward
 * one AimTarget, which is also given to PlayerIKResolver. The bullets, gun displays and canvas are
 * passed on as template names.
 */
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "content/common/SceneBuilders.h"
#include "content/player/GunnerPose.h"
#include "content/player/PlayerBuilders.h"
#include "content/player/PlayerTemplates.h"
#include "game/core/PlayerStats.h"
#include "game/core/PlayerStatsConfig.h"
#include "game/player/PlayerAnimationSystem.h"
#include "game/player/PlayerCanvasResolver.h"
#include "game/player/PlayerGunPresentationSystem.h"
#include "game/player/PlayerIKResolver.h"
#include "game/player/PlayerLifeSystem.h"
#include "game/player/PlayerShootSystem.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/animation/AimConstraint.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/render/WorldLine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace content::player::detail {

namespace {

using platform::Color;
using platform::PrimitiveShape;
using platform::SceneObject;
using platform::Vec3;

}  // namespace

const GunnerSettings& Settings() {
  // Static, because the function returns a reference: the defaults have to outlive the call when
  // they are the ones returned.
  static const GunnerSettings defaults;
  return SettingsOr<GunnerSettings>("Gunner", defaults,
                                    "The settings asset \"Gunner\" is missing; the gunner uses built-in numbers");
}

std::shared_ptr<platform::AnimatorController> GunnerController() {
  auto controller = std::make_shared<platform::AnimatorController>("Gunner");
  controller->AddTrigger("Gun_shoot");
  controller->AddTrigger("Die_trigger");
  controller->AddBool("Reload_bool");
  controller->AddState("Idle", Clip("Pistol_idle", 1.0f, true));
  controller->AddState("Shoot", Clip("Pistol_shoot", 0.15f, false));
  // Loops because the state lasts as long as Reload_bool is set, which may be longer than one pass
  // of the clip.
  controller->AddState("Reload", Clip("Pistol_reload", 0.8f, true));
  controller->AddState("Die", Clip("Die", 1.0f, false));
  // Reachable from each state, but not from itself, so a second trigger doesn't restart the fall.
  // No transition leads out of Die.
  controller->AddAnyStateTransition("Die").If("Die_trigger").NoSelfTransition();
  controller->AddTransition("Idle", "Reload").If("Reload_bool");
  controller->AddTransition("Idle", "Shoot").If("Gun_shoot");
  controller->AddTransition("Shoot", "Reload").If("Reload_bool");
  // A shot fired before the last one's clip has ended starts the clip again, so quick fire shows
  // each shot.
  controller->AddTransition("Shoot", "Shoot").If("Gun_shoot");
  // Without a new shot or a reload, the clip plays through once and the gunner returns to Idle.
  controller->AddTransition("Shoot", "Idle").ExitTime(1);
  controller->AddTransition("Reload", "Idle").IfNot("Reload_bool");
  return controller;
}

std::shared_ptr<platform::AnimatorOverrideController> RifleOverrides() {
  auto rifle = std::make_shared<platform::AnimatorOverrideController>("Rifle");
  // The keys are the clip names used in GunnerController and have to change together with them.
  // States and transitions stay the same under the override, and Die, which has no entry here,
  // keeps its clip.
  rifle->Set("Pistol_idle", Clip("Rifle_idle", 1.2f, true));
  rifle->Set("Pistol_shoot", Clip("Rifle_shoot", 0.12f, false));
  rifle->Set("Pistol_reload", Clip("Rifle_reload", 1.0f, true));
  return rifle;
}

void BuildGunner(SceneObject& root) {
  const GunnerSettings& settings = Settings();

  // The volume merge items are dropped onto. Its near face (z 2.9) is where a held item (0.7 deep)
  // arrives when the finger reaches his feet on screen, and is beyond where it is held over the
  // board's back row (z 2.3 at most): see the camera of the level.
  auto& dropZone = root.AddComponent<platform::BoxCollider>();
  // As a trigger it reports what enters it without pushing it away. The observer is added to the
  // same object and goes to PlayerStats further down.
  dropZone.isTrigger = true;
  dropZone.SetSize({1.6f, 2, 1.2f});
  dropZone.SetCenter({0, 1, 0});
  auto& observer = root.AddComponent<game::presentation::TriggerObserver>();
  auto& animator = root.AddComponent<platform::Animator>();
  animator.SetController(GunnerController());

  // Body: legs, a torso that the rig turns toward the aim, a head, and the gun pivot.
  SceneObject& body = root.CreateChild("Body");
  AddShape(body, "Legs", PrimitiveShape::Capsule, {0, 0.6f, 0}, {0.32f, 0.35f, 0.32f}, Color{0.16f, 0.2f, 0.35f, 1});
  // A pivot of its own at chest height: the chest, head and guns below it turn with the aim, while
  // the legs, a child of the body, stay put.
  SceneObject& torso = body.CreateChild("Torso");
  torso.transform().SetLocalPosition({0, 1.25f, 0});
  AddShape(torso, "Chest", PrimitiveShape::Capsule, {0, 0, 0}, {0.5f, 0.35f, 0.34f}, Color{0.2f, 0.42f, 0.75f, 1});
  AddShape(torso, "Head", PrimitiveShape::Sphere, {0, 0.55f, 0}, {0.32f, 0.32f, 0.32f}, Color{0.93f, 0.76f, 0.6f, 1});

  SceneObject& aimTarget = root.CreateChild("AimTarget");
  // The target starts midway between the bounds: -2 and 4 would give 1. The aim settings are in
  // the level's coordinates and the target is a child of the gunner, so his position is subtracted
  // from each axis. This holds while the root is neither turned nor scaled.
  const float aimMiddle = (settings.aimXMin + settings.aimXMax) * 0.5f;
  aimTarget.transform().SetLocalPosition(
      {aimMiddle - kGunnerPosition.x, settings.aimHeight - kGunnerPosition.y, settings.aimDepth - kGunnerPosition.z});

  auto& torsoAim = torso.AddComponent<platform::AimConstraint>();
  torsoAim.SetTarget(&aimTarget.transform());

  SceneObject& gunPivot = torso.CreateChild("GunPivot");
  gunPivot.transform().SetLocalPosition({0.22f, 0, 0.22f});
  // The pivot sits 0.22 to the side of the torso's centre, so following the torso alone would
  // point the gun past the target by that much. Its own constraint corrects this.
  auto& gunAim = gunPivot.AddComponent<platform::AimConstraint>();
  gunAim.SetTarget(&aimTarget.transform());

  std::vector<platform::Ref<SceneObject>> guns;
  for (int level = 1; level <= settings.gunLevels; ++level) {
    SceneObject& gun = gunPivot.CreateChild(fmt::format("Gun_{}", level));
    // The model's barrel runs from its origin back to minus its length. Moving it forward by that
    // length puts the rear end of the barrel at the pivot and the muzzle in front: at z 0.3 for
    // level 1, and 0.65 from level 10 on.
    gun.transform().SetLocalPosition({0, 0, GunLength(level)});
    BuildGunModel(gun, level);
    // Only the first gun starts visible. The list is in level order, so index 0 is level 1.
    gun.SetActive(level == 1);
    guns.emplace_back(&gun);
  }
  // A child of the pivot and not of a gun, so it turns with the aim yet stays active when a gun is
  // switched off. It starts at the muzzle of the level 1 gun.
  SceneObject& spawnPoint = gunPivot.CreateChild("BulletSpawnPoint");
  spawnPoint.transform().SetLocalPosition({0, 0, GunLength(1)});
  // Slightly ahead of the spawn point, so the flash starts clear of the barrel's end.
  platform::ParticleEffect& muzzle =
      AddBurst(spawnPoint, "MuzzleFX", {0, 0, 0.02f}, {Color{1, 0.85f, 0.3f, 1}, 8, 2.5f, 0.12f, 0.08f});
  muzzle.shape = platform::ParticleShape::Cone;
  muzzle.coneAngle = 20;

  SceneObject& aimLineObject = root.CreateChild("AimLine");
  auto& aimLine = aimLineObject.AddComponent<platform::WorldLine>();
  aimLine.width = 0.035f;
  aimLine.color = Color{1, 1, 1, 0.65f};
  // The line starts hidden; PlayerShootSystem receives it below.
  aimLine.SetEnabled(false);

  platform::ParticleEffect& hit =
      AddBurst(root, "HitParticles", {0, 1.2f, 0.2f}, {Color{0.9f, 0.12f, 0.1f, 1}, 14, 2, 0.4f, 0.1f});
  hit.gravity = 4;
  platform::ParticleEffect& levelUp =
      AddBurst(root, "LevelUpParticles", {0, 1, 0}, {Color{1, 0.85f, 0.2f, 1}, 24, 2.5f, 0.7f, 0.12f});
  levelUp.shapeRadius = 0.4f;

  // PlayerStats before PlayerShootSystem: the shooter reads the stats when it is created.
  auto& stats = root.AddComponent<game::core::PlayerStats>();
  stats.SetPlayerStatsConfig(platform::SettingsAssets::Load<game::core::PlayerStatsConfig>("PlayerStatsConfig"));
  stats.SetTriggerObserver(&observer);
  stats.SetLevelUpParticles(&levelUp);
  // What an equip changed, shown above the ammunition counter.
  SceneObject& statTextObject = root.CreateChild("StatChange");
  statTextObject.transform().SetLocalPosition({0, 3.1f, 0});
  auto& statText = statTextObject.AddComponent<platform::WorldText>();
  statText.fontSize = 0.5f;
  statText.bold = true;
  statText.color = Color{0.45f, 1, 0.4f, 1};
  stats.SetStatChangeText(&statText);

  auto& ik = root.AddComponent<game::player::PlayerIKResolver>();
  ik.SetAimTarget(&aimTarget);
  ik.SetMultiAimConstraint(&torsoAim);
  // These are the settings' own values, in the level's coordinates, unlike the target's local
  // position above.
  ik.SetBounds(settings.aimXMin, settings.aimXMax);

  auto& animation = root.AddComponent<game::player::PlayerAnimationSystem>();
  animation.SetAnimator(&animator);
  animation.SetRiffleOverrideAnimator(RifleOverrides());
  animation.SetGunIndexToChangeAnimator(settings.gunIndexToChangeAnimator);

  auto& life = root.AddComponent<game::player::PlayerLifeSystem>();
  life.SetPlayerLife(settings.playerLife);
  life.SetHitParticles(&hit);

  auto& shooter = root.AddComponent<game::player::PlayerShootSystem>();
  shooter.SetBulletSpawnPoint(&spawnPoint);
  // Templates are given by name, so the name has to match the one the bullet is registered under.
  shooter.SetBulletsTemplate({std::string(kBulletTemplate)});
  shooter.SetBulletInPoolCount(settings.bulletInPoolCount);
  // The list is moved away here and must not be used after this line.
  shooter.SetGunsTemplates(std::move(guns));
  shooter.SetLineRenderedFarValue(settings.aimLineLength);
  shooter.SetAimLine(&aimLine);
  shooter.SetMuzzleFX(&muzzle);
  shooter.SetWorldCanvas({std::string(kWorldCanvasTemplate)});

  auto& presentation = root.AddComponent<game::player::PlayerGunPresentationSystem>();
  // In level order like the guns, so the same index means the same level in both lists. With three
  // gun levels the names end in 1, 2 and 3.
  std::vector<platform::ObjectTemplate> displays;
  for (int level = 1; level <= settings.gunLevels; ++level)
    displays.push_back({fmt::format("{}{}", kGunDisplayTemplatePrefix, level)});
  presentation.SetGunsTemplates(std::move(displays));
  presentation.SetVfxTemplate({std::string(kGunDisplayFxTemplate)});
  presentation.SetPerformPosition(settings.gunPresentationPosition);
  presentation.SetGunSize(settings.gunPresentationSize);

  // Comes last because it binds parts made throughout this function. It gets both constraints,
  // where PlayerIKResolver gets only the torso's.
  root.AddComponent<GunnerPose>().Bind(&animator, &body, &gunPivot, &torsoAim, &gunAim);
}

void BuildWorldCanvas(SceneObject& root) {
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::World);
  auto& rect = root.AddComponent<platform::UiRect>();
  // The canvas is in world space, so the sizes and positions here are in world units, not pixels.
  rect.SetSizeDelta({1.2f, 0.6f});
  auto& resolver = root.AddComponent<game::player::PlayerCanvasResolver>();

  SceneObject& bar = root.CreateChild("ReloadBar");
  auto& barRect = bar.AddComponent<platform::UiRect>();
  barRect.SetAnchoredPosition({0, 2.2f});
  barRect.SetSizeDelta({1.0f, 0.14f});
  auto& back = bar.AddComponent<platform::Image>();
  back.SetColor(Color{0.08f, 0.08f, 0.08f, 0.75f});
  // Neither image of the bar takes part in raycasts, so touches pass through to what lies behind.
  back.SetRaycastTarget(false);

  SceneObject& fill = bar.CreateChild("ReloadFill");
  auto& fillRect = fill.AddComponent<platform::UiRect>();
  fillRect.StretchToParent();
  // Insets the fill by 0.025 on each side, which leaves a dark rim around it: 0.95 by 0.09 inside
  // a bar of 1.0 by 0.14. The offsets count from the parent's edges, so the stretch has to be set
  // first.
  fillRect.SetOffsetMin({0.025f, 0.025f});
  fillRect.SetOffsetMax({-0.025f, -0.025f});
  auto& fillImage = fill.AddComponent<platform::Image>();
  fillImage.SetColor(Color{0, 1, 0, 1});
  fillImage.SetRaycastTarget(false);
  // The amount cuts the image from the right: 0.5 shows its left half. It starts at 1, a full bar.
  fillImage.SetFillMethod(platform::FillMethod::Horizontal);
  fillImage.SetFillOrigin(platform::Image::OriginLeft);
  fillImage.SetFillAmount(1);

  resolver.SetReloadImage(&fillImage);
  // The label is a world text placed by its transform, not a canvas element. At 2.48 it sits above
  // the bar, whose top edge is at 2.27.
  resolver.SetBulletCountdownTxt(&AddLabel(root, "BulletCountdown", {0, 2.48f, 0}, "6/6", 0.32f));
}

}  // namespace content::player::detail
