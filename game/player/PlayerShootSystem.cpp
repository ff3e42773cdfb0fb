/*
 * Fires the gunner's weapon automatically in a cycle of two routines: ShootingEnum empties the
 * magazine, ReloadingEnum waits and refills, and each starts the other until _canShoot is cleared.
 * Shots reuse a ring of bullets made once by CreatePool and leave from the spawn point, which
 * SetNewSkin moves to the active gun. The world canvas shows the remaining count and the fill bar.
 * Magazine size, rate and damage are read from PlayerStats as they are needed, so changed stats
 * act during play, while the reload time is copied once and then shortened here.
 */
#include "game/player/PlayerShootSystem.h"

#include <cmath>

#include "game/core/ISoundService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/player/BulletSystem.h"
#include "game/player/PlayerAnimationSystem.h"
#include "game/player/PlayerCanvasResolver.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "platform/base/Format.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace game::player {

using core::LevelEvents;
using core::PlayerEvents;

namespace {

constexpr float kStartDelay = 0.25f;
constexpr float kAfterReloadDelay = 0.25f;
constexpr float kReloadShortening = 0.1f;
constexpr float kDownwardAim = 0.03f;

// Drops the fraction, so 6.8 becomes 6. The bounds lie just inside the int range because
// converting a float beyond it is undefined; NaN fails both comparisons and gives 0 as well.
int Truncate(float value) {
  if (!(value > -2e9f && value < 2e9f)) return 0;
  return static_cast<int>(std::trunc(value));
}

}  // namespace

void PlayerShootSystem::SetAimLine(platform::WorldLine* line) { _aimLine.Reset(line); }
void PlayerShootSystem::SetMuzzleFX(platform::ParticleEffect* fx) { _muzzleFX.Reset(fx); }

BulletSystem* PlayerShootSystem::Bullet(int index) const {
  if (index < 0 || index >= BulletCount()) return nullptr;
  return _bullets[static_cast<size_t>(index)].Get();
}

void PlayerShootSystem::OnCreate() { Initialize(); }

// The order matters: the reload time is read before SetNewSkin, which subtracts from it, and the
// canvas exists before the first shot updates it. The routine starts last and only with stats.
void PlayerShootSystem::Initialize() {
  _playerStats.Reset(core::PlayerStats::Instance());
  _playerAnimationSystem.Reset(GetComponent<PlayerAnimationSystem>());
  const core::PlayerStats* stats = _playerStats.Get();
  if (!stats) platform::Log::Error("PlayerShootSystem: there is no PlayerStats; the gunner will not shoot");
  _timeForReload = stats ? stats->timeToReload() : 2.0f;

  CreatePool();
  CreateWorldCanvas();

  const core::PlayerSave* record = core::SaveMaster::PlayerSave();
  // Without a record, or with the reset flag at 1, the gunner starts with gun level 1; otherwise
  // with the saved level.
  SetNewSkin(!record || record->NeedToResetEquipmentProgress == 1 ? 1 : record->GunLevel);

  _connections.emplace_back(LevelEvents::onLevelWin.Subscribe(this, &PlayerShootSystem::OnLevelWin));
  _connections.emplace_back(LevelEvents::onLevelDefeat.Subscribe(this, &PlayerShootSystem::OnLevelDefeat));
  _connections.emplace_back(PlayerEvents::onNewGunSkin.Subscribe(this, &PlayerShootSystem::SetNewSkin));
  _connections.emplace_back(PlayerEvents::onNewMagazine.Subscribe(this, &PlayerShootSystem::ResetCountDown));

  if (stats) StartRoutine(ShootingEnum());
}

// A failure part of the way keeps the bullets made so far, and the ring then simply has fewer
// slots.
void PlayerShootSystem::CreatePool() {
  if (_bulletInPoolCount < 1) {
    platform::Log::Error("PlayerShootSystem: the bullet pool needs at least 1 bullet");
    return;
  }
  const platform::SceneObject* spawn = _bulletSpawnPoint.Get();
  const platform::Vec3 spawnPosition = spawn ? spawn->transform().Position() : transform().Position();
  _bullets.reserve(static_cast<size_t>(_bulletInPoolCount));
  for (int i = 0; i < _bulletInPoolCount; ++i) {
    platform::SceneObject* object = _bulletsTemplate.Instantiate();
    if (!object) return;
    object->SetActive(false);
    // Only a resting place; each shot moves its bullet to the spawn point again.
    object->transform().SetPosition(spawnPosition);
    BulletSystem* bullet = object->GetComponent<BulletSystem>();
    if (!bullet) {
      platform::Assert::Fail("PlayerShootSystem: the bullet template \"" + _bulletsTemplate.name + "\" has no BulletSystem");
      platform::Destroy(object);
      // Further copies would come from the same template, so the loop ends here.
      return;
    }
    _bullets.emplace_back(bullet);
  }
}

void PlayerShootSystem::CreateWorldCanvas() {
  platform::SceneObject* canvas = _worldCanvas.name.empty() ? nullptr : _worldCanvas.Instantiate();
  if (!canvas) return;
  _worldCanvasInstance.Reset(canvas);
  canvas->transform().SetPosition(transform().Position());
  const PlayerCanvasResolver* resolver = canvas->GetComponentInChildren<PlayerCanvasResolver>(true);
  if (!resolver) {
    platform::Assert::Fail("PlayerShootSystem: the world canvas \"" + _worldCanvas.name + "\" has no PlayerCanvasResolver");
    return;
  }
  _reloadImage.Reset(resolver->reloadImage());
  _bulletCountDownTxt.Reset(resolver->bulletCountdownTxt());
  if (platform::Image* image = _reloadImage.Get()) image->SetColor(_shootFillColor);
}

void PlayerShootSystem::OnDestroy() {
  _connections.clear();
}

void PlayerShootSystem::OnUpdate() {
  const PlayerRotationUIHandler* aim = PlayerRotationUIHandler::Instance();
  if (aim && aim->isDrag) ActivateAimLine();
}

// The stat named reloadTime serves as the number of shots in a magazine, and its fraction is
// dropped.
int PlayerShootSystem::MagazineSize() const {
  const core::PlayerStats* stats = _playerStats.Get();
  return stats ? Truncate(stats->reloadTime()) : 0;
}

float PlayerShootSystem::RateTime() const {
  const core::PlayerStats* stats = _playerStats.Get();
  return stats ? stats->rateTime() : 0.5f;
}

// _canShoot is read once, on entry, so a level end takes effect when the next routine starts. A
// magazine size of 0 skips the loop and goes straight to the reload.
platform::Routine PlayerShootSystem::ShootingEnum() {
  if (!_canShoot) co_return;
  co_await platform::WaitSeconds{kStartDelay};
  _currentBulletCountDown = MagazineSize();
  while (_currentBulletCountDown > 0) {
    // Counted down before the shot, so the display shows what is left: the first shot of 6 reads
    // 5/6. ResetCountDown may refill the count during a wait, and the loop then simply goes on.
    --_currentBulletCountDown;
    ActivateBulletFromPool();
    co_await platform::WaitSeconds{RateTime()};
  }
  StartRoutine(ReloadingEnum());
}

// The reload flag covers both waits, and ShootingEnum adds its own start delay. With a reload time
// of 1.9 s the next shot comes 1.9 + 0.25 + 0.25 = 2.4 s after the reload begins.
platform::Routine PlayerShootSystem::ReloadingEnum() {
  if (!_canShoot) co_return;
  _isReloading = true;
  core::PlaySound("reload");
  if (PlayerAnimationSystem* animation = _playerAnimationSystem.Get()) animation->Reload(true);
  ReloadFillUI();
  co_await platform::WaitSeconds{_timeForReload};
  if (PlayerAnimationSystem* animation = _playerAnimationSystem.Get()) animation->Reload(false);
  co_await platform::WaitSeconds{kAfterReloadDelay};
  _isReloading = false;
  StartRoutine(ShootingEnum());
  ResetCountDown();
}

void PlayerShootSystem::ActivateBulletFromPool() {
  if (!_bullets.empty()) {
    // Wraps around the bullets actually made: with 5 of them, shot index 7 takes slot 2. That
    // slot's bullet is used even if it is still flying.
    const size_t slot = static_cast<size_t>(_currentBulletIndex) % _bullets.size();
    if (BulletSystem* bullet = _bullets[slot].Get()) {
      const platform::SceneObject* spawn = _bulletSpawnPoint.Get();
      const platform::Transform& from = spawn ? spawn->transform() : transform();
      // Moved before it is activated, so the bullet never becomes active where its last flight
      // ended.
      bullet->transform().SetPosition(from.Position());
      bullet->sceneObject().SetActive(true);
      platform::Vec3 direction = from.Forward();
      // Tilts the shot slightly down: a level forward of (0, 0, 1) becomes (0, -0.03, 1), about
      // 1.7 degrees. Initialize normalises the result.
      direction.y -= kDownwardAim;
      const core::PlayerStats* stats = _playerStats.Get();
      bullet->Initialize(stats ? stats->damageValue() : 1.0f, direction);
    }
  }
  // Advances even when the slot held no bullet, so an empty slot does not block the ones after it.
  ++_currentBulletIndex;
  core::PlaySound("shot");
  if (PlayerAnimationSystem* animation = _playerAnimationSystem.Get()) animation->Shoot();
  ShotFeedback();
}

void PlayerShootSystem::ShotFeedback() {
  if (platform::ParticleEffect* fx = _muzzleFX.Get()) {
    fx->transform().SetForward(transform().Forward());
    fx->Play();
  }
  const core::PlayerStats* stats = _playerStats.Get();
  const float magazine = stats ? stats->reloadTime() : 0.0f;
  if (platform::WorldText* text = _bulletCountDownTxt.Get())
    text->SetText(platform::Format::Composite("{0}/{1}", _currentBulletCountDown, magazine));
  if (platform::Image* image = _reloadImage.Get()) {
    image->SetColor(_shootFillColor);
    // Each shot takes one magazine share off the bar: with 5 bullets that is 0.2, from 1.0 to 0.8
    // on the first.
    image->SetFillAmount(image->FillAmount() - 1.0f / magazine);
  }
}

void PlayerShootSystem::ReloadFillUI() {
  platform::Image* image = _reloadImage.Get();
  if (!image) return;
  image->sceneObject().SetActive(true);
  image->SetColor(_reloadFillColor);
  const platform::Ref<platform::Image> bar(image);
  // Runs as long as the reload wait, so the bar is full about when the reload animation ends. The
  // callback goes through a Ref because the canvas may be gone by then.
  platform::tween::FillAmount(*image, 1.0f, _timeForReload).OnComplete([bar] {
    if (platform::Image* filled = bar.Get()) filled->SetFillAmount(1.0f);
  });
}

void PlayerShootSystem::ResetCountDown() { _currentBulletCountDown = MagazineSize(); }

void PlayerShootSystem::OnLevelWin() { _canShoot = false; }

void PlayerShootSystem::OnLevelDefeat() {
  _canShoot = false;
  if (PlayerAnimationSystem* animation = _playerAnimationSystem.Get()) animation->Dead();
}

void PlayerShootSystem::SetNewSkin(int32_t skinIndex) {
  const int64_t k = static_cast<int64_t>(skinIndex) - 1;
  // A level without an entry keeps the present gun and leaves the reload time alone.
  if (k < 0 || k >= static_cast<int64_t>(_gunsTemplates.size())) return;
  for (auto& gun : _gunsTemplates)
    if (platform::SceneObject* model = gun.Get()) model->SetActive(false);
  platform::SceneObject* gun = _gunsTemplates[static_cast<size_t>(k)].Get();
  if (gun) {
    gun->SetActive(true);
    // Shots and the aim line both start from the spawn point, so it takes over the new gun's
    // position and rotation.
    if (platform::SceneObject* spawn = _bulletSpawnPoint.Get())
      spawn->transform().SetPositionAndRotation(gun->transform().Position(), gun->transform().Rotation());
  }
  // Adds up over the calls, including the one from Initialize: a base of 2.0 s becomes 1.9 with
  // the starting gun and 1.8 after the next.
  _timeForReload -= kReloadShortening;
}

void PlayerShootSystem::ActivateAimLine() {
  platform::WorldLine* line = _aimLine.Get();
  if (!line) return;
  // Hidden during a reload even while dragging; OnUpdate brings it back on the first dragged frame
  // after the flag clears.
  if (_isReloading) {
    line->SetEnabled(false);
    return;
  }
  const platform::SceneObject* spawn = _bulletSpawnPoint.Get();
  const platform::Transform& from = spawn ? spawn->transform() : transform();
  const platform::Vec3 start = from.Position();
  line->useWorldSpace = true;
  // Follows the plain forward direction, without the downward tilt given to bullets.
  line->SetPositions(start, start + from.Forward() * _lineRenderedFarValue);
  line->SetEnabled(true);
}

void PlayerShootSystem::HideAimLine() {
  if (platform::WorldLine* line = _aimLine.Get()) line->SetEnabled(false);
}

}  // namespace game::player
