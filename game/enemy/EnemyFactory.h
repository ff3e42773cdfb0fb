#pragma once
// Makes zombies: one object template per kind (0 normal, 1 speed, 2 big; NONE makes a normal one),
// placed at a given point facing world -z, with its state machine started.

#include <array>
#include <string>

#include "game/core/ZombieType.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"

namespace platform {
class SceneObject;
}

namespace game::enemy {

class EnemyFactory : public platform::Component {
public:
  static constexpr int kTemplateCount = 3;

  // Designer-set.
  void SetEnemyTemplate(int index, std::string templateName);
  const std::string& EnemyTemplate(int index) const;

  // The new zombie, or null (logged) when its template is missing.
  platform::SceneObject* Create(platform::Vec3 pos, core::ZOMBIE_TYPE zombieType);

  static int TemplateIndex(core::ZOMBIE_TYPE zombieType);

private:
  std::array<platform::ObjectTemplate, kTemplateCount> _enemySystemTemplate;
};

}  // namespace game::enemy
