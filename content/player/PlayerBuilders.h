#pragma once
// The builders behind the gunner's templates (one file per template family).

#include <memory>

#include "content/player/GunnerSettings.h"
#include "platform/core/MathTypes.h"

namespace platform {
class AnimatorController;
class AnimatorOverrideController;
class SceneObject;
}  // namespace platform

namespace content::player::detail {

// Where the level start places the gunner.
inline constexpr platform::Vec3 kGunnerPosition{1, -0.25f, 3.5f};

// The "Gunner" settings asset, or its defaults (logged) when the file is missing.
const GunnerSettings& Settings();

void BuildGunner(platform::SceneObject& root);
void BuildBullet(platform::SceneObject& root);
void BuildWorldCanvas(platform::SceneObject& root);
void BuildAimCanvas(platform::SceneObject& root);
// A gun of `level`, its muzzle at the object's origin, its barrel along -z from there.
void BuildGunModel(platform::SceneObject& gun, int level);
// The distance from a gun's muzzle to its back end.
float GunLength(int level);
void BuildGunDisplay(platform::SceneObject& root, int level);
void BuildGunDisplayFx(platform::SceneObject& root);

std::shared_ptr<platform::AnimatorController> GunnerController();
std::shared_ptr<platform::AnimatorOverrideController> RifleOverrides();

}  // namespace content::player::detail
