#include <string>

#include "content/common/SceneBuilders.h"
#include "content/player/PlayerBuilders.h"
#include "content/player/PlayerTemplates.h"
#include "platform/core/SceneObject.h"

namespace content::player::detail {

namespace {

using platform::Color;
using platform::PrimitiveShape;
using platform::Vec3;

float LevelFraction(int level) { return level <= 1 ? 0.0f : (level >= 10 ? 1.0f : static_cast<float>(level - 1) / 9.0f); }

// Steel grey at level 1, brightening toward gold.
Color GunColor(int level) {
  return Color::Lerp(Color{0.42f, 0.45f, 0.5f, 1}, Color{0.98f, 0.8f, 0.25f, 1}, LevelFraction(level));
}

}  // namespace

float GunLength(int level) { return 0.3f + 0.35f * LevelFraction(level); }

void BuildGunModel(platform::SceneObject& gun, int level) {
  const float t = LevelFraction(level);
  const float length = GunLength(level);
  const float thickness = 0.07f + 0.03f * t;
  const Color color = GunColor(level);
  const Color dark = Color::Lerp(color, Color{0.1f, 0.1f, 0.1f, 1}, 0.55f);
  AddShape(gun, "Barrel", PrimitiveShape::Box, {0, 0, -length * 0.5f}, {thickness, thickness, length}, color);
  AddShape(gun, "Grip", PrimitiveShape::Box, {0, -0.08f, -length * 0.8f}, {0.08f, 0.16f, 0.1f}, dark);
  // From the third level on the gun is a rifle: a stock behind the grip.
  if (level >= 3) AddShape(gun, "Stock", PrimitiveShape::Box, {0, -0.03f, -length - 0.1f}, {0.08f, 0.12f, 0.2f}, dark);
}

void BuildGunDisplay(platform::SceneObject& root, int level) {
  platform::SceneObject& model = root.CreateChild("Model");
  // Centred on the display's origin, so it spins in place.
  model.transform().SetLocalPosition({0, 0, GunLength(level) * 0.5f});
  BuildGunModel(model, level);
}

void BuildGunDisplayFx(platform::SceneObject& root) {
  auto& fx = AddSelfEndingBurst(root, {Color{1, 0.9f, 0.4f, 1}, 30, 1.8f, 0.8f, 0.12f, 0.2f});
  fx.speedVariation = 0.6f;
  fx.shapeRadius = 0.2f;
}

}  // namespace content::player::detail
