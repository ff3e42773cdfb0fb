#pragma once
// A zombie's life. It announces the zombie to the wave system when created, takes the bullets'
// damage with a hit effect and a red "-damage" text, and at zero life dies, in this order:
// reports the kill (onKillEnemy, onGetPrizeFromEnemy, onCheckWaveState: the wave system may win
// the level right there), pays its prize into the player record (onUpdateMoney, saved, green
// "+prize$" text), fires the death animation and switches the state machine to dying.
// A dead zombie ignores every later hit. Every hit flashes the zombie's flash parts towards white
// for a moment and sounds "hit"; the death sounds the kind's own death and "coin" for the prize.

#include <cstdint>
#include <string>
#include <vector>

#include "game/enemy/IEnemy.h"
#include "platform/core/Component.h"
#include "platform/core/EnabledSet.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class MeshRenderer;
class ParticleEffect;
}

namespace game::presentation {
class Text3DSystem;
}

namespace game::enemy {

class EnemySystem;
class EnemyAnimationSystem;

class EnemyLifeSystem : public platform::Component, public IEnemy {
public:
  // Designer-set.
  void SetLife(float life) { _life = life; }
  void SetMoneyPrize(int32_t prize) { _moneyPrize = prize; }
  void SetHitFX(platform::ParticleEffect* effect);
  void SetDisappearedFX(platform::ParticleEffect* effect);
  void SetDeathSound(std::string sound) { _deathSound = std::move(sound); }
  // The parts that flash when hit, with the colour each returns to.
  void AddFlashPart(platform::MeshRenderer* renderer, platform::Color color);
  static constexpr float kFlashDuration = 0.12f;
  static constexpr float kFlashWhiteness = 0.75f;

  const std::string& deathSound() const { return _deathSound; }
  float life() const { return _life; }
  int32_t moneyPrize() const { return _moneyPrize; }
  bool isDead() const { return _isDead; }

  void ReceiveDamage(float damage, platform::Vec3 pos) override;

private:
  void OnCreate() override;
  // Listed while enabled, for readers that ask for every zombie often.
  void OnEnable() override { platform::EnabledSet<EnemyLifeSystem>::Add(*this); }
  void OnDisable() override { platform::EnabledSet<EnemyLifeSystem>::Remove(*this); }
  void Die();
  void Flash();
  void ApplyFlash(float amount);

  struct FlashPart {
    platform::Ref<platform::MeshRenderer> renderer;
    platform::Color color;
  };

  float _life = 2;
  int32_t _moneyPrize = 10;
  platform::Ref<platform::ParticleEffect> _hitFX;
  platform::Ref<platform::ParticleEffect> _disappearedFX;
  platform::Ref<EnemySystem> _enemySystem;
  platform::Ref<EnemyAnimationSystem> _enemyAnimationSystem;
  platform::Ref<presentation::Text3DSystem> _text3DSystem;
  std::string _deathSound = "death_normal";
  std::vector<FlashPart> _flashParts;
  float _flashAmount = 0;  // 1 just hit, 0 back to the parts' colours
  platform::Tween _flashTween;
  bool _isDead = false;
};

}  // namespace game::enemy
