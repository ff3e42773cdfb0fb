#pragma once
// The start-up and reload step that installs the game's services: it instantiates the
// "ServiceDI_root" template and registers a fresh HapticService. A missing template (or one
// without a registry on its root) stops the chain here.

#include "framework/app/FrameworkHandler.h"
#include "game/core/ServiceDI.h"
#include "game/core/ServiceTemplates.h"
#include "platform/core/Ref.h"

namespace game::core {

class ServiceInitHandler : public framework::app::FrameworkHandler {
public:
  static constexpr const char* path = kServiceRegistryTemplate;

  void Execute() override;

private:
  platform::Ref<ServiceDI> _servicesDi;
};

}  // namespace game::core
