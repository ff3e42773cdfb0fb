/*
 * Builds a bullet as a trigger sphere with an observer and a row of sphere looks, one per level,
 * of which the first starts visible. BulletSystem is added last and receives the observer and the
 * looks.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/common/SceneBuilders.h"
#include "content/player/PlayerBuilders.h"
#include "content/player/PlayerTemplates.h"
#include "game/player/BulletSystem.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/SphereCollider.h"

namespace content::player::detail {

namespace {

using platform::Color;

// Yellow at level 1, through orange, to a deep red; bigger with every level.
Color BulletColor(float t) {
  // Each half of the range is stretched to a full blend, and both meet at orange: 0.25 is midway
  // from yellow to orange, 0.75 midway from orange to red.
  if (t < 0.5f) return Color::Lerp(Color{1, 0.92f, 0.3f, 1}, Color{1, 0.55f, 0.1f, 1}, t * 2);
  return Color::Lerp(Color{1, 0.55f, 0.1f, 1}, Color{0.9f, 0.1f, 0.15f, 1}, (t - 0.5f) * 2);
}

}  // namespace

void BuildBullet(platform::SceneObject& root) {
  const GunnerSettings& settings = Settings();
  root.SetLayer(kBulletLayer);
  auto& volume = root.AddComponent<platform::SphereCollider>();
  volume.isTrigger = true;
  volume.SetRadius(0.12f);
  auto& observer = root.AddComponent<game::presentation::TriggerObserver>();

  std::vector<platform::Ref<platform::SceneObject>> looks;
  const int count = settings.bulletLooks;
  for (int level = 1; level <= count; ++level) {
    // Spreads the levels evenly over 0 to 1: of five looks, the third gets 0.5 and a size of 0.18.
    // A single look gets 0, which avoids dividing by zero.
    const float t = count > 1 ? static_cast<float>(level - 1) / static_cast<float>(count - 1) : 0.0f;
    const float size = 0.12f + 0.12f * t;
    platform::SceneObject& look = AddShape(root, fmt::format("Look_{}", level), platform::PrimitiveShape::Sphere,
                                           {0, 0, 0}, {size, size, size * 1.4f}, BulletColor(t));
    look.SetActive(level == 1);
    looks.emplace_back(&look);
  }

  auto& bullet = root.AddComponent<game::player::BulletSystem>();
  bullet.SetSpeed(settings.bulletSpeed);
  bullet.SetDeactivateTime(settings.bulletLifetime);
  bullet.SetTriggerObserver(&observer);
  // Moved in level order, so index 0 is the look of level 1.
  bullet.SetBulletsView(std::move(looks));
}

}  // namespace content::player::detail
