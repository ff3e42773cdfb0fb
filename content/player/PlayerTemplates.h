#pragma once
// The gunner's templates and level objects.
//
// RegisterPlayerTemplates() registers "Player_root" (the gunner), "Bullet", "PlayerWorldCanvas"
// (the count and reload display), "PlayerGunDisplay_<level>" and "PlayerGunDisplayFX".
// AddPlayerToLevel(scene) adds the PlayerFactory and the aiming surface ("PlayerAimCanvas": a
// transparent screen area from 30 % to 90 % of the height with the "Drag to aim" hint). Both
// are singletons kept across scene loads, so a level loaded after the first one adds neither
// again.

#include <string_view>

namespace platform {
class Scene;
}

namespace content::player {

inline constexpr std::string_view kGunnerTemplate = "Player_root";
inline constexpr std::string_view kBulletTemplate = "Bullet";
inline constexpr std::string_view kWorldCanvasTemplate = "PlayerWorldCanvas";
inline constexpr std::string_view kGunDisplayTemplatePrefix = "PlayerGunDisplay_";
inline constexpr std::string_view kGunDisplayFxTemplate = "PlayerGunDisplayFX";
inline constexpr std::string_view kAimCanvasName = "PlayerAimCanvas";
inline constexpr std::string_view kPlayerFactoryName = "PlayerFactory";
// The layer of the bullets: one bullet never reports a contact with another.
inline constexpr int kBulletLayer = 8;

void RegisterPlayerTemplates();
void AddPlayerToLevel(platform::Scene& scene);

}  // namespace content::player
