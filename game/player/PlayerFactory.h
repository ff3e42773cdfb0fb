#pragma once
// Makes the gunner of each level from the object template "Player_root": Load() takes the
// template, Create(pos) instantiates it at the scene root at `pos`. Every other system finds the
// gunner through `objReference` (the last one created).

#include <string_view>

#include "framework/app/Singleton.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game::player {

class PlayerFactory : public framework::app::Singleton<PlayerFactory> {
public:
  static constexpr std::string_view Path = "Player_root";

  platform::Ref<platform::SceneObject> objReference;

  // Logs an error and keeps no template when "Player_root" is not registered.
  void Load();
  // Does nothing before a successful Load.
  void Create(platform::Vec3 pos);

  bool IsLoaded() const { return !_asset.name.empty(); }

private:
  platform::ObjectTemplate _asset;
};

}  // namespace game::player
