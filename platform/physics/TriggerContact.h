#pragma once
// Trigger contact events as the physics step hands them out to be read after it (see
// PhysicsWorld.h for when they are made and in which order).

#include <span>

#include "platform/core/Ref.h"

namespace platform {

class Collider;

// One trigger contact event: its two volumes, the one with the lower serial first.
struct TriggerContact {
  Ref<Collider> a;
  Ref<Collider> b;
};

// The trigger contact events of the last physics step, each group in delivery order. They are
// the events the callbacks were given: one that an earlier callback of the step cancelled (a
// volume disabled, deactivated or destroyed) is not listed, and a contact that ended silently has
// no end. The arrays stay as they are until the next step starts; a volume destroyed since reads
// as empty. OnFixedUpdate, which runs before each step, sees the events of every step.
struct TriggerContactEvents {
  std::span<const TriggerContact> begin;
  std::span<const TriggerContact> stay;
  std::span<const TriggerContact> end;
};

}  // namespace platform
