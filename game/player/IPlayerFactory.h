#pragma once
// What a maker of the gunner offers. PlayerFactory has the same members without declaring this
// interface; nothing in the game goes through it.

#include "game/core/IService.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game::player {

class IPlayerFactory : public core::IService {
public:
  // The gunner created last (read and write); null when there is none.
  virtual platform::SceneObject* objReference() const = 0;
  virtual void objReference(platform::SceneObject* gunner) = 0;
  virtual void Load() = 0;
  virtual void Create(platform::Vec3 pos) = 0;
};

}  // namespace game::player
