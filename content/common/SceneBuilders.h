#pragma once
// Builders shared by the game's object templates: placed primitives and labels, one-shot
// particle bursts, animation clips, settings assets with built-in numbers, and the level
// singletons an earlier level left behind.

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"

namespace platform {
struct AnimationClip;
}

namespace content {

// A child of `parent` at `position` with `scale`.
platform::SceneObject& AddChild(platform::SceneObject& parent, std::string name, const platform::Vec3& position,
                                const platform::Vec3& scale = {1, 1, 1});
// A placed child drawn as a primitive with a fresh material of one colour.
platform::SceneObject& AddShape(platform::SceneObject& parent, std::string name, platform::PrimitiveShape shape,
                                const platform::Vec3& position, const platform::Vec3& scale,
                                const platform::Color& color);

// A child at `position` with a bold white text in the world.
platform::WorldText& AddLabel(platform::SceneObject& parent, std::string name, const platform::Vec3& position,
                              std::string text, float fontSize);

// A burst: `count` particles at once, moving at `speed` give or take `spread` x `speed`, living
// `lifetime` seconds (the effect's whole cycle) and shrinking from `size` to `endSizeScale` x `size`.
struct BurstLook {
  platform::Color color{1, 1, 1, 1};
  int count = 10;
  float speed = 2;
  float lifetime = 1;
  float size = 0.2f;
  float endSizeScale = 0.3f;
  float spread = 0.3f;
};

// A burst on `object` that waits to be played.
platform::ParticleEffect& AddBurst(platform::SceneObject& object, const BurstLook& look);
// The same burst on a new child of `parent` at `position`.
platform::ParticleEffect& AddBurst(platform::SceneObject& parent, std::string name, const platform::Vec3& position,
                                   const BurstLook& look);
// A burst that plays when its object is enabled and destroys the object once its particles are gone.
platform::ParticleEffect& AddSelfEndingBurst(platform::SceneObject& object, const BurstLook& look);

// An animation clip with no curves, only a name, a length and whether it loops.
std::shared_ptr<platform::AnimationClip> Clip(const char* name, float length, bool loop);

// The settings asset `name`, or `defaults` (and `whenMissing` in the log) when there is none.
template <class T>
const T& SettingsOr(std::string_view name, const T& defaults, std::string_view whenMissing) {
  auto settings = platform::SettingsAssets::Load<T>(name);
  if (!settings) {
    platform::Log::Error(whenMissing);
    return defaults;
  }
  return *settings;
}

// Whether the level singleton `name` of an earlier level lives on in the persistent scene.
bool KeptFromEarlierLevel(std::string_view name);

}  // namespace content
