/*
 * Fills the haptic and sound service slots, applies the player settings and passes control to the
 * next step of the chain. Continue comes last, so later steps find both slots filled.
 */
#include "game/core/ServiceInitHandler.h"

#include <memory>
#include <string>

#include "framework/app/PlayerSettings.h"
#include "game/core/HapticService.h"
#include "game/core/SoundService.h"
#include "platform/base/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"

namespace game::core {

void ServiceInitHandler::Execute() {
  const platform::SceneObject* prototype = platform::ObjectTemplates::Prototype(path);
  // The registry used here is the prototype's, not the new instance's. The slots are static, so a
  // registration through either one reaches both.
  _servicesDi.Reset(prototype ? prototype->GetComponent<ServiceDI>() : nullptr);
  ServiceDI* registry = _servicesDi.Get();
  if (!registry) {
    platform::Log::Error(std::string("[Framework] The object template \"") + path +
                         "\" with a ServiceDI is missing: the start-up chain stops");
    return;
  }
  platform::ObjectTemplates::Instantiate(path);
  registry->RegisterSingle<IHapticService>(std::make_shared<HapticService>());
  registry->RegisterSingle<ISoundService>(std::make_shared<SoundService>());
  framework::app::PlayerSettings::Apply();
  Continue();
}

}  // namespace game::core
