#pragma once
// The forward direction of a transform, for a component that reads it every frame while it
// seldom turns (a bullet in flight, a walking zombie). A root's facing is its local rotation, so
// its forward is worked out again only when that rotation changed (compared bit for bit: the
// value is the transform's own); under a parent it is read every time.

#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game::core {

class ForwardCache {
public:
  platform::Vec3 Of(const platform::Transform& t) {
    if (t.IsRoot() && _valid && platform::math::SameBits(t.LocalRotation(), _rotation)) return _forward;
    return Refresh(t);
  }

private:
  // Apart, so that the common case above makes no call (and saves no registers for one).
  [[gnu::noinline]] platform::Vec3 Refresh(const platform::Transform& t) {
    if (!t.IsRoot()) return t.Forward();
    _valid = true;
    _rotation = t.LocalRotation();
    _forward = t.Forward();
    return _forward;
  }

  bool _valid = false;
  platform::Quat _rotation{1, 0, 0, 0};  // the local rotation _forward was worked out from
  platform::Vec3 _forward{0, 0, 1};
};

}  // namespace game::core
