/*
 * Switches the pickup's colliders together, gathering them afresh on each call so that ones added
 * since the last call are included.
 */
#include "framework/vault/CurrencyCollectible.h"

#include <vector>

#include "platform/physics/Collider.h"

namespace framework::vault {

void CurrencyCollectible::SetColliderEnabled(bool enabled) {
  std::vector<platform::Collider*> colliders;
  sceneObject().GetComponentsInChildren(colliders, true);
  for (platform::Collider* collider : colliders) collider->SetEnabled(enabled);
}

}  // namespace framework::vault
