/*
 * Keeps one zombie's hit points and carries its death through to the rest of the game. Creation
 * announces the zombie by event and looks up its sibling components; an accepted hit lowers life,
 * and the one that brings it to zero or below runs Die. Die notifies the wave listeners, pays the
 * prize, then drives the animation and the state machine, skipping any component that is absent.
 */
#include "game/enemy/EnemyLifeSystem.h"

#include <memory>

#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyAnimationSystem.h"
#include "game/enemy/EnemyDieState.h"
#include "game/enemy/EnemySystem.h"
#include "game/presentation/Text3DSystem.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"

namespace game::enemy {

namespace {

constexpr platform::Color kDamageColor{1, 0, 0, 1};
constexpr platform::Color kPrizeColor{0, 1, 0, 1};
constexpr float kDamageTextScale = 1 / 1.5f;

}  // namespace

void EnemyLifeSystem::SetHitFX(platform::ParticleEffect* effect) { _hitFX.Reset(effect); }
void EnemyLifeSystem::SetDisappearedFX(platform::ParticleEffect* effect) { _disappearedFX.Reset(effect); }

void EnemyLifeSystem::OnCreate() {
  core::WaveEvents::onAddEnemy.Raise(*this);
  _text3DSystem.Reset(GetComponent<presentation::Text3DSystem>());
  _enemySystem.Reset(GetComponent<EnemySystem>());
  _enemyAnimationSystem.Reset(GetComponent<EnemyAnimationSystem>());
}

// With the default life of 2, hits of 1.5 and 1 leave 0.5 and then -0.5, so the second one kills.
void EnemyLifeSystem::ReceiveDamage(float damage, platform::Vec3 pos) {
  if (_isDead) return;
  _life -= damage;
  if (platform::ParticleEffect* hit = _hitFX.Get()) {
    hit->transform().SetPosition(pos);
    hit->Play();
  }
  if (presentation::Text3DSystem* texts = _text3DSystem.Get())
    texts->ShowFX(platform::Format::Composite("-{0}", damage), kDamageColor, platform::Vec3(kDamageTextScale));
  if (_life <= 0) Die();
}

void EnemyLifeSystem::Die() {
  // Set before any event goes out, so a listener that damages this zombie again cannot start a
  // second death.
  _isDead = true;
  core::WaveEvents::onKillEnemy.Raise(*this);
  core::WaveEvents::onGetPrizeFromEnemy.Raise(_moneyPrize);
  // Must follow onKillEnemy: the wave system counts the kill there and compares the count here, so
  // in the other order a wave's last kill would go unnoticed.
  core::WaveEvents::onCheckWaveState.Raise();

  if (core::PlayerSave* record = core::SaveMaster::PlayerSave()) {
    record->AddMoney(_moneyPrize);
    core::LevelEvents::onUpdateMoney.Raise(_moneyPrize);
    record->Save();
  } else {
    platform::Log::Error("[Enemy] No player record: the prize of a killed zombie is lost");
  }
  if (presentation::Text3DSystem* texts = _text3DSystem.Get())
    texts->ShowFX(platform::Format::Composite("+{0}$", _moneyPrize), kPrizeColor, platform::Vec3(1));

  if (EnemyAnimationSystem* animation = _enemyAnimationSystem.Get()) animation->Dead();
  if (EnemySystem* system = _enemySystem.Get()) system->ChangeState(system->dieState());
  if (platform::ParticleEffect* disappeared = _disappearedFX.Get()) disappeared->Play();
}

}  // namespace game::enemy
