/*
 * Pairs the gunner's template names with the functions that fill a root object, and separately
 * puts the player factory and aim canvas into a level's scene.
 */
#include "content/player/PlayerTemplates.h"

#include <fmt/format.h>

#include <string>

#include "content/common/SceneBuilders.h"
#include "content/player/PlayerBuilders.h"
#include "game/player/PlayerFactory.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace content::player {

void RegisterPlayerTemplates() {
  using platform::ObjectTemplates;
  ObjectTemplates::Register(std::string(kGunnerTemplate), &detail::BuildGunner);
  ObjectTemplates::Register(std::string(kBulletTemplate), &detail::BuildBullet);
  ObjectTemplates::Register(std::string(kWorldCanvasTemplate), &detail::BuildWorldCanvas);
  ObjectTemplates::Register(std::string(kGunDisplayFxTemplate), &detail::BuildGunDisplayFx);
  // Read once per call: with the default of 10, the loop registers PlayerGunDisplay_1 to
  // PlayerGunDisplay_10.
  const int levels = detail::Settings().gunLevels;
  // Levels start at 1; each lambda copies its own, so it doesn't depend on the loop variable.
  for (int level = 1; level <= levels; ++level)
    ObjectTemplates::Register(fmt::format("{}{}", kGunDisplayTemplatePrefix, level),
                              [level](platform::SceneObject& root) { detail::BuildGunDisplay(root, level); });
}

void AddPlayerToLevel(platform::Scene& scene) {
  // Checked under the name it is created with, and apart from the canvas, so either can be added
  // alone.
  if (!KeptFromEarlierLevel(kPlayerFactoryName))
    scene.CreateObject(std::string(kPlayerFactoryName)).AddComponent<game::player::PlayerFactory>();
  if (!KeptFromEarlierLevel(kAimCanvasName)) detail::BuildAimCanvas(scene.CreateObject(std::string(kAimCanvasName)));
}

}  // namespace content::player
