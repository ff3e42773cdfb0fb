#pragma once

#include "platform/core/MathTypes.h"

namespace platform {

class Collider;

// What a ray cast found. `collider` is valid for the duration of the call that filled it in;
// keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // unit length, pointing out of the volume
  float distance = 0;     // along the ray, from its origin
  Collider* collider = nullptr;
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { Ignore, Collide };

}  // namespace platform
