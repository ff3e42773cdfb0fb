#pragma once
// The gunner's poses for the states of his animation controller, on his primitive body: the gun
// kicks back on a shot and dips while reloading; at death the body falls forward, his world
// canvas with him, and the aim constraints let go. Runs in late update, before the rig's constraints (which sit on children).

#include "platform/animation/AimConstraint.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace content::player {

class GunnerPose : public platform::Component {
public:
  void Bind(platform::Animator* animator, platform::SceneObject* body, platform::SceneObject* gunPivot,
            platform::AimConstraint* torsoAim, platform::AimConstraint* gunAim);

private:
  void OnCreate() override;
  void OnLateUpdate() override;

  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::SceneObject> _body;
  platform::Ref<platform::SceneObject> _gunPivot;
  platform::Ref<platform::AimConstraint> _torsoAim;
  platform::Ref<platform::AimConstraint> _gunAim;
  platform::Vec3 _gunRest{0, 0, 0};
};

}  // namespace content::player
