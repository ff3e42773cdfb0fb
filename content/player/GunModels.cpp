#include <string>

#include "content/player/PlayerBuilders.h"
#include "content/player/PlayerTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"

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

platform::SceneObject& AddShape(platform::SceneObject& parent, const char* name, PrimitiveShape shape, const Vec3& position,
                                const Vec3& scale, const Color& color) {
  platform::SceneObject& child = parent.CreateChild(name);
  child.transform().SetLocalPosition(position);
  child.transform().SetLocalScale(scale);
  auto& renderer = child.AddComponent<platform::MeshRenderer>();
  renderer.shape = shape;
  renderer.GetMaterial().SetColor("_BaseColor", color);
  return child;
}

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
  auto& fx = root.AddComponent<platform::ParticleEffect>();
  fx.duration = 0.8f;
  fx.burstCount = 30;
  fx.speed = 1.8f;
  fx.speedVariation = 0.6f;
  fx.lifetime = 0.8f;
  fx.size = 0.12f;
  fx.endSizeScale = 0.2f;
  fx.color = Color{1, 0.9f, 0.4f, 1};
  fx.shapeRadius = 0.2f;
  fx.stopAction = platform::ParticleStopAction::Destroy;
}

}  // namespace content::player::detail
