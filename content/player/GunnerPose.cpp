#include "content/player/GunnerPose.h"

#include <algorithm>

namespace content::player {

namespace {
constexpr float kFallDegrees = 80;
constexpr float kKick = 0.06f;
constexpr float kReloadDip = 0.14f;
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

  platform::Vec3 gun = _gunRest;
  if (state.IsName("Shoot")) gun.z -= kKick * (1 - progress);
  if (state.IsName("Reload")) gun.y -= kReloadDip;
  pivot->transform().SetLocalPosition(gun);

  if (!state.IsName("Die")) return;
  if (platform::SceneObject* body = _body.Get()) body->transform().SetLocalEulerAngles({-kFallDegrees * progress, 0, 0});
  if (platform::AimConstraint* aim = _torsoAim.Get()) aim->weight = 0;
  if (platform::AimConstraint* aim = _gunAim.Get()) aim->weight = 0;
}

}  // namespace content::player
