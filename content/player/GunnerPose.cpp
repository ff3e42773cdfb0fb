#include "content/player/GunnerPose.h"

#include <algorithm>

#include "game/player/PlayerShootSystem.h"
#include "platform/core/Transform.h"

namespace content::player {

namespace {
constexpr float kFallDegrees = 80;
constexpr float kKick = 0.06f;
constexpr float kReloadDip = 0.14f;
// How far in front of the chest the rifle is held.
constexpr float kRifleReach = 0.3f;
}  // namespace

void GunnerPose::Bind(platform::Animator* animator, platform::SceneObject* body, platform::SceneObject* gunPivot,
                      platform::AimConstraint* torsoAim, platform::AimConstraint* gunAim) {
  _animator.Reset(animator);
  _body.Reset(body);
  _gunPivot.Reset(gunPivot);
  _torsoAim.Reset(torsoAim);
  _gunAim.Reset(gunAim);
}

void GunnerPose::OnCreate() {
  if (platform::SceneObject* pivot = _gunPivot.Get()) _gunRest = pivot->transform().LocalPosition();
}

void GunnerPose::OnLateUpdate() {
  const platform::Animator* animator = _animator.Get();
  platform::SceneObject* pivot = _gunPivot.Get();
  if (!animator || !pivot) return;
  const platform::AnimatorStateInfo state = animator->GetCurrentStateInfo();
  const float progress = std::clamp(state.normalizedTime, 0.0f, 1.0f);

  // With an aim offset on the torso (the rifle stance) the rifle is held across the chest, turned
  // back by the offset: it lies on the line from the chest to the aim target and points along it,
  // carried by the torso. Without one the gun aims itself from the hand.
  platform::AimConstraint* torsoAim = _torsoAim.Get();
  const bool rifle = torsoAim && torsoAim->offset != platform::Vec3(0);
  const platform::Quat hold = rifle ? glm::inverse(platform::math::Euler(torsoAim->offset)) : platform::math::Identity();
  if (platform::AimConstraint* aim = _gunAim.Get(); aim && aim->Enabled() == rifle) aim->SetEnabled(!rifle);

  platform::Vec3 gun = rifle ? hold * platform::Vec3(0, 0, kRifleReach) : _gunRest;
  if (state.IsName("Shoot")) gun -= hold * platform::Vec3(0, 0, kKick * (1 - progress));
  if (state.IsName("Reload")) gun.y -= kReloadDip;
  pivot->transform().SetLocalPosition(gun);
  if (rifle) pivot->transform().SetLocalRotation(hold);

  if (!state.IsName("Die")) return;
  // Forward, toward the zombies: where he stands, never across the board behind him. His world
  // canvas (the bullet count and its bar) turns about his feet with him.
  const platform::Vec3 fall{kFallDegrees * progress, 0, 0};
  if (platform::SceneObject* body = _body.Get()) body->transform().SetLocalEulerAngles(fall);
  if (const auto* shooter = GetComponent<game::player::PlayerShootSystem>())
    if (platform::SceneObject* canvas = shooter->WorldCanvas())
      canvas->transform().SetRotation(transform().Rotation() * platform::math::Euler(fall));
  if (torsoAim) torsoAim->weight = 0;
  if (platform::AimConstraint* aim = _gunAim.Get()) aim->weight = 0;
}

}  // namespace content::player
