/*
 * Takes damage for one zombie and carries out its death. Each hit lowers the life and gives its
 * feedback; the hit that brings the life to zero or below raises the wave events, pays the prize
 * into the player record and moves the EnemySystem to its dying state. The dead flag makes this
 * happen once per zombie.
 */
#include "game/enemy/EnemyLifeSystem.h"

#include <memory>

#include "game/core/ISoundService.h"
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
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tweens.h"

namespace game::enemy {

namespace {

constexpr platform::Color kDamageColor{1, 0, 0, 1};
constexpr platform::Color kPrizeColor{0, 1, 0, 1};
// About 0.67, so damage numbers are drawn at two thirds of the size of the prize text.
constexpr float kDamageTextScale = 1 / 1.5f;

}  // namespace

void EnemyLifeSystem::SetHitFX(platform::ParticleEffect* effect) { _hitFX.Reset(effect); }
void EnemyLifeSystem::SetDisappearedFX(platform::ParticleEffect* effect) { _disappearedFX.Reset(effect); }

// Parts added before OnCreate get their material there; a later one would get it at its first
// flash.
void EnemyLifeSystem::AddFlashPart(platform::MeshRenderer* renderer, platform::Color color) {
  if (renderer) _flashParts.push_back({platform::Ref<platform::MeshRenderer>(renderer), color});
}

// One float tween for all the parts, whose handlers capture only this: a hit allocates nothing.
void EnemyLifeSystem::Flash() {
  if (_flashParts.empty()) return;
  // A second hit during a flash restarts it at full strength; the old tween must go first, or two
  // would write the same amount.
  _flashTween.Kill();
  ApplyFlash(1);
  _flashTween = platform::tween::To([this] { return _flashAmount; }, [this](float v) { ApplyFlash(v); }, 0.0f,
                                    kFlashDuration, this);
}

// An amount of 1 gives the strongest whitening and 0 gives back the part's own colour, so a
// finished flash leaves no tint.
void EnemyLifeSystem::ApplyFlash(float amount) {
  static const int kBaseColor = platform::Material::PropertyToId("_BaseColor");
  const platform::Color white{1, 1, 1, 1};
  _flashAmount = amount;
  for (const FlashPart& part : _flashParts)
    if (platform::MeshRenderer* renderer = part.renderer.Get())
      renderer->GetMaterial().SetColor(kBaseColor, platform::Color::Lerp(part.color, white, kFlashWhiteness * amount));
}

void EnemyLifeSystem::OnCreate() {
  // Listeners run before the lookups below, so the text, state and animation references are not
  // yet set during this call.
  core::WaveEvents::onAddEnemy.Raise(*this);
  _text3DSystem.Reset(GetComponent<presentation::Text3DSystem>());
  _enemySystem.Reset(GetComponent<EnemySystem>());
  _enemyAnimationSystem.Reset(GetComponent<EnemyAnimationSystem>());
  // Each flashing part gets its own material now, with the zombie, rather than at its first hit.
  for (FlashPart& part : _flashParts)
    if (platform::MeshRenderer* renderer = part.renderer.Get()) renderer->GetMaterial();
}

void EnemyLifeSystem::ReceiveDamage(float damage, platform::Vec3 pos) {
  // Further bullets may still arrive after the fatal one; without this test they would pay the
  // prize again.
  if (_isDead) return;
  _life -= damage;
  Flash();
  core::PlaySound("hit");
  if (platform::ParticleEffect* hit = _hitFX.Get()) {
    hit->transform().SetPosition(pos);
    hit->Play();
  }
  if (presentation::Text3DSystem* texts = _text3DSystem.Get())
    texts->ShowFX(platform::Format::Composite("-{0}", damage), kDamageColor, platform::Vec3(kDamageTextScale));
  // The test is for zero or below because damage can overshoot: a life of 2 hit for 3 ends at -1.
  // Coming last, it lets the fatal hit show its own flash and number too.
  if (_life <= 0) Die();
}

void EnemyLifeSystem::Die() {
  // Set before the events, so a listener that deals damage to this zombie again cannot start a
  // second death.
  _isDead = true;
  core::PlaySound(_deathSound);
  core::PlaySound("coin");
  core::WaveEvents::onKillEnemy.Raise(*this);
  // Listeners of this event run before the record is credited, so the money they would read there
  // is still the old total.
  core::WaveEvents::onGetPrizeFromEnemy.Raise(_moneyPrize);
  core::WaveEvents::onCheckWaveState.Raise();

  if (core::PlayerSave* record = core::SaveMaster::PlayerSave()) {
    // The money is added before the event, so listeners find the new total in the record, and the
    // save then stores it.
    record->AddMoney(_moneyPrize);
    core::LevelEvents::onUpdateMoney.Raise(_moneyPrize);
    record->Save();
  } else {
    platform::Log::Error("[Enemy] No player record: the prize of a killed zombie is lost");
  }
  if (presentation::Text3DSystem* texts = _text3DSystem.Get())
    texts->ShowFX(platform::Format::Composite("+{0}$", _moneyPrize), kPrizeColor, platform::Vec3(1));

  if (EnemyAnimationSystem* animation = _enemyAnimationSystem.Get()) animation->Dead();
  // The dying state disables the collider and schedules the dissolve, so it follows the payout and
  // the death animation call.
  if (EnemySystem* system = _enemySystem.Get()) system->ChangeState(system->dieState());
  if (platform::ParticleEffect* disappeared = _disappearedFX.Get()) disappeared->Play();
}

}  // namespace game::enemy
