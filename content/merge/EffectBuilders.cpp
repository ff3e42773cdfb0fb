/*
 * Fills in the roots of the merge, wave and firework effects and of the floating text. The effects
 * start from a shared burst helper and then adjust its shape, gravity or seed, while the text
 * takes its font size from Settings().
 */
#include "content/common/SceneBuilders.h"
#include "content/merge/MergeBuilders.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"

namespace content::merge::detail {

namespace {

using platform::Color;
using platform::SceneObject;

}  // namespace

void BuildMergeFx(SceneObject& root) {
  auto& fx = AddSelfEndingBurst(root, {{1, 0.95f, 0.55f, 1}, 24, 3, 0.5f, 0.14f, 0.1f, 0.25f});
  fx.shapeRadius = 0.25f;
  fx.gravity = -2;
}

void BuildWaveFx(SceneObject& root) {
  // A flat ring: a wide cone pointing up, spreading along the ground.
  root.transform().SetLocalEulerAngles({-90, 0, 0});
  auto& fx = AddSelfEndingBurst(root, {{0.6f, 0.9f, 1, 0.9f}, 36, 4, 0.35f, 0.12f, 0.1f, 0.25f});
  fx.shape = platform::ParticleShape::Cone;
  // Measured from the upward axis, 88 degrees leaves the particles only 2 degrees above the
  // ground.
  fx.coneAngle = 88;
  fx.shapeRadius = 0.3f;
}

void BuildFireworks(SceneObject& root) {
  const Color colors[] = {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.4f, 1}, {0.35f, 0.55f, 1, 1}, {1, 0.85f, 0.2f, 1}};
  const platform::Vec3 offsets[] = {{-2, 1, 0}, {2, 1.5f, 1}, {0, 2.5f, 2}, {-1, 3, -1}};
  // Colours and offsets are paired by index, so both arrays and this bound must change together.
  for (int n = 0; n < 4; ++n) {
    SceneObject& burst = root.CreateChild("Burst");
    burst.transform().SetLocalPosition(offsets[n]);
    auto& fx = AddSelfEndingBurst(burst, {colors[n], 60, 5, 1.6f, 0.18f, 0.1f, 0.25f});
    fx.gravity = -3;
    // Seeds 1 to 4 give each burst its own random sequence.
    fx.randomSeed = n + 1;
  }
}

void BuildFloatingText(SceneObject& root) {
  auto& text = root.AddComponent<platform::WorldText>();
  text.bold = true;
  text.fontSize = Settings().floatingTextFontSize;
  text.color = {1, 1, 1, 1};
}

}  // namespace content::merge::detail
