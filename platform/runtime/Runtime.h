#pragma once
// Installs every engine module a running game needs, in their frame order: input, the collision
// world, pointer events on volumes (after the UI events), tweens and the render lists. Modules
// are otherwise created on first use; pointer events on volumes have no other trigger.

namespace platform {

class Engine;

void InstallEngineModules(Engine& engine);

}  // namespace platform
