/*
 * Keeps a body registered with the physics world while enabled; _world guards against
 * unregistering twice.
 */
#include "platform/physics/Body.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

Body::~Body() {
  if (_world) _world->Unregister(*this);
}

void Body::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Body::OnDisable() {
  if (_world) _world->Unregister(*this);
}

}  // namespace platform
