#pragma once
// Moves the target of the gunner's aiming rig along world x between two bounds; the rig's aim
// constraint turns the gun toward it. The target's height and depth are left as they are.

#include "platform/animation/AimConstraint.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game::player {

class PlayerIKResolver : public platform::Component {
public:
  void SetAimTarget(platform::SceneObject* target) { _aimTarget.Reset(target); }
  void SetMultiAimConstraint(platform::AimConstraint* constraint) { _multiAimConstraint.Reset(constraint); }
  void SetBounds(float xMin, float xMax) {
    _xMinBound = xMin;
    _xMaxBound = xMax;
  }

  platform::SceneObject* aimTarget() const { return _aimTarget.Get(); }
  platform::AimConstraint* multiAimConstraint() const { return _multiAimConstraint.Get(); }
  float xMinBound() const { return _xMinBound; }
  float xMaxBound() const { return _xMaxBound; }

  // `t` is the aim position, 0 at the left bound and 1 at the right; it is clamped to 0..1.
  void StartIKAnimation(float t);
  // Aims 30 degrees to the right of the target, about the aimed up axis.
  void SetOffset();
  void StopIKAnimation() {}

private:
  platform::Ref<platform::SceneObject> _aimTarget;
  platform::Ref<platform::AimConstraint> _multiAimConstraint;
  float _xMinBound = -5;
  float _xMaxBound = 10;
};

}  // namespace game::player
