#pragma once
// The game's designer content: the start scene (build index 0), the level scene (1) and every
// object template, registered by name. Call once before the first scene loads.

namespace content {

inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kLevelScene = "Level";

void RegisterGameContent();

// The collision rules between the game's layers, on the current engine's physics world.
void ConfigurePhysicsLayers();

// The launch, on the current engine: engine modules, content, the singletons made before the
// first scene, the record of how the run began, then the start scene. Its AppStarter runs the
// start-up chain on its first frame.
void BootGame();

}  // namespace content
