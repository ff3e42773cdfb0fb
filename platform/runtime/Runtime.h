#pragma once
// Installs every engine module a running game needs on `engine`: input, the collision world, the
// UI layout and its pointer events, pointer events on volumes, tweens and the render lists. They
// run in the engine's fixed module order. Modules are otherwise installed on first use; pointer
// events on volumes have no other trigger.

namespace platform {

class Engine;

void InstallEngineModules(Engine& engine);

}  // namespace platform
