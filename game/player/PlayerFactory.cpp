#include "game/player/PlayerFactory.h"

#include <string>

#include "platform/base/Log.h"

namespace game::player {

void PlayerFactory::Load() {
  if (!platform::ObjectTemplates::Exists(Path)) {
    platform::Log::Error("PlayerFactory: the object template \"" + std::string(Path) + "\" does not exist");
    _asset = {};
    return;
  }
  _asset = platform::ObjectTemplate{std::string(Path)};
}

void PlayerFactory::Create(platform::Vec3 pos) {
  if (!IsLoaded()) return;
  // Placed before its components are created, so what they place at the gunner's position
  // (the count display, the bullet pool) lands where the gunner stands.
  const platform::SceneObject* prototype = _asset.Prototype();
  const platform::Quat rotation = prototype ? prototype->transform().LocalRotation() : platform::math::Identity();
  platform::SceneObject* gunner = _asset.Instantiate(pos, rotation);
  if (!gunner) return;
  gunner->transform().SetPosition(pos);
  objReference.Reset(gunner);
}

}  // namespace game::player
