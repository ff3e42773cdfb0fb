#pragma once
// The zombies' templates and the level's wave objects.
//
// RegisterEnemyTemplates() registers "Zombie_Normal", "Zombie_Speed" and "Zombie_Big" (numbers
// and looks from the settings asset "Zombies") and "EnemyFloatingText" (their damage and prize
// texts). AddEnemyToLevel(scene) adds "EnemyWaveSystem": the wave system with its factory, the
// spawn rectangle and the wave plans named by the settings asset "EnemyWaves". The wave display
// (counter text, progress bar) belongs to the HUD, which hands it to the wave system.

#include <string_view>

namespace platform {
class Scene;
}

namespace content::enemy {

inline constexpr std::string_view kNormalZombieTemplate = "Zombie_Normal";
inline constexpr std::string_view kSpeedZombieTemplate = "Zombie_Speed";
inline constexpr std::string_view kBigZombieTemplate = "Zombie_Big";
inline constexpr std::string_view kFloatingTextTemplate = "EnemyFloatingText";
inline constexpr std::string_view kWaveSystemName = "EnemyWaveSystem";
inline constexpr std::string_view kZombiesAsset = "Zombies";
inline constexpr std::string_view kEnemyWavesAsset = "EnemyWaves";

void RegisterEnemyTemplates();
void AddEnemyToLevel(platform::Scene& scene);

}  // namespace content::enemy
