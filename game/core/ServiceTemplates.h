#pragma once

namespace game::core {

// The object template that holds the service registry.
inline constexpr const char* kServiceRegistryTemplate = "ServiceDI_root";

// Registers the "ServiceDI_root" template: a root object holding a ServiceDI. Called by content.
void RegisterServiceTemplates();

}  // namespace game::core
