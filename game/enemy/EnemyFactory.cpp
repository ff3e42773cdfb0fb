/*
 * Keeps one template name per zombie kind and builds zombies from them. Create maps the kind to a
 * slot, instantiates its template, places the object and starts its EnemySystem.
 */
#include "game/enemy/EnemyFactory.h"

#include "game/enemy/EnemySystem.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"

namespace game::enemy {

namespace {

const platform::Vec3 kSpawnEuler{0, -180, 0};

}  // namespace

void EnemyFactory::SetEnemyTemplate(int index, std::string templateName) {
  if (index < 0 || index >= kTemplateCount) {
    platform::Log::Errorf("[Enemy] EnemyFactory has no template slot {}", index);
    return;
  }
  _enemySystemTemplate[static_cast<size_t>(index)].name = std::move(templateName);
}

const std::string& EnemyFactory::EnemyTemplate(int index) const {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::string none;
  if (index < 0 || index >= kTemplateCount) return none;
  return _enemySystemTemplate[static_cast<size_t>(index)].name;
}

// The result stays in 0..2, which lets Create index the array without a check. A new kind falls
// into slot 0 until it gets its own case, and a fourth slot also needs a larger kTemplateCount.
int EnemyFactory::TemplateIndex(core::ZOMBIE_TYPE zombieType) {
  switch (zombieType) {
    case core::ZOMBIE_TYPE::BIG: return 2;
    case core::ZOMBIE_TYPE::SPEED: return 1;
    default: return 0;
  }
}

platform::SceneObject* EnemyFactory::Create(platform::Vec3 pos, core::ZOMBIE_TYPE zombieType) {
  const platform::ObjectTemplate& entry = _enemySystemTemplate[static_cast<size_t>(TemplateIndex(zombieType))];
  if (entry.name.empty()) {
    platform::Log::Errorf("[Enemy] EnemyFactory has no template for zombie kind {}", static_cast<int>(zombieType));
    return nullptr;
  }
  platform::SceneObject* zombie = entry.Instantiate();
  if (!zombie) return nullptr;
  // The zombie is placed and turned before Initialize, so its state machine starts from the spawn
  // point.
  zombie->transform().SetPosition(pos);
  zombie->transform().SetRotation(platform::math::Euler(kSpawnEuler));
  if (EnemySystem* system = zombie->GetComponent<EnemySystem>()) system->Initialize();
  else platform::Assert::Fail("[Enemy] Zombie template \"" + entry.name + "\" has no EnemySystem");
  return zombie;
}

}  // namespace game::enemy
