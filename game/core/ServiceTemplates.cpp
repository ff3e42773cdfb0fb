/*
 * Registers a builder that adds a ServiceDI to the root object, which is where ServiceInitHandler
 * looks for it.
 */
#include "game/core/ServiceTemplates.h"

#include "game/core/ServiceDI.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"

namespace game::core {

void RegisterServiceTemplates() {
  platform::ObjectTemplates::Register(kServiceRegistryTemplate,
                                      [](platform::SceneObject& root) { root.AddComponent<ServiceDI>(); });
}

}  // namespace game::core
