#pragma once
// The gunner's automatic gun. From its creation it fires on its own, magazine after magazine:
//
//   ShootingEnum: wait 0.25 s, fill the magazine, then fire one pooled bullet every `rateTime`
//                 seconds until it is empty, and hand over to
//   ReloadingEnum: reload for `_timeForReload` seconds (the fill bar refills, red), wait 0.25 s,
//                 start a new ShootingEnum.
//
// So a new magazine's first shot comes rateTime + reload + 0.5 s after the last shot of the
// previous one. The magazine size, the rate and the damage are read from PlayerStats at the
// moment of use. A won or lost level clears `_canShoot`, which only the start of each routine
// reads: the magazine in hand is finished, then nothing more is fired. Every successful gun
// change (the starting gun included) shortens the reload by 0.1 s for this gunner's life.
//
// It also draws the aim line while the player drags to aim (hidden during reloads), keeps the
// count text ("9/10") and the fill bar of the world canvas it creates, and plays the muzzle
// effect. The bullets live at the scene root and are created once, at Initialize.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Image;
class ParticleEffect;
class WorldLine;
class WorldText;
}  // namespace platform

namespace game::core {
class PlayerStats;
}

namespace game::player {

class BulletSystem;
class PlayerAnimationSystem;

class PlayerShootSystem : public platform::Component {
public:
  // Designer-set in the gunner's template, before the component is created.
  void SetBulletSpawnPoint(platform::SceneObject* spawnPoint) { _bulletSpawnPoint.Reset(spawnPoint); }
  void SetBulletsTemplate(platform::ObjectTemplate bullet) { _bulletsTemplate = std::move(bullet); }
  // At least 1.
  void SetBulletInPoolCount(int count) { _bulletInPoolCount = count; }
  // Entry k is the gun of level k + 1; its forward axis is the firing direction.
  void SetGunsTemplates(std::vector<platform::Ref<platform::SceneObject>> guns) { _gunsTemplates = std::move(guns); }
  void SetLineRenderedFarValue(float length) { _lineRenderedFarValue = length; }
  void SetAimLine(platform::WorldLine* line);
  void SetMuzzleFX(platform::ParticleEffect* fx);
  // A world canvas template carrying a PlayerCanvasResolver.
  void SetWorldCanvas(platform::ObjectTemplate canvas) { _worldCanvas = std::move(canvas); }
  void SetShootFillColor(const platform::Color& color) { _shootFillColor = color; }
  void SetReloadFillColor(const platform::Color& color) { _reloadFillColor = color; }

  // `skinIndex` is the gun level (1-based); a level without a gun model is ignored.
  void SetNewSkin(int32_t skinIndex);
  // Refills the magazine count to the current magazine size.
  void ResetCountDown();
  void OnLevelWin();
  void OnLevelDefeat();
  void ActivateAimLine();
  void HideAimLine();

  // Read side.
  int currentBulletIndex() const { return _currentBulletIndex; }
  int currentBulletCountDown() const { return _currentBulletCountDown; }
  float timeForReload() const { return _timeForReload; }
  bool canShoot() const { return _canShoot; }
  bool isReloading() const { return _isReloading; }
  int BulletCount() const { return static_cast<int>(_bullets.size()); }
  BulletSystem* Bullet(int index) const;
  platform::SceneObject* bulletSpawnPoint() const { return _bulletSpawnPoint.Get(); }
  platform::SceneObject* WorldCanvas() const { return _worldCanvasInstance.Get(); }
  platform::Image* reloadImage() const { return _reloadImage.Get(); }
  platform::WorldText* bulletCountDownTxt() const { return _bulletCountDownTxt.Get(); }
  platform::WorldLine* aimLine() const { return _aimLine.Get(); }

private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

  void Initialize();
  platform::Routine ShootingEnum();
  platform::Routine ReloadingEnum();
  void ActivateBulletFromPool();
  void ShotFeedback();
  void ReloadFillUI();
  void CreatePool();
  void CreateWorldCanvas();

  // The magazine size, truncated toward zero.
  int MagazineSize() const;
  float RateTime() const;

  platform::Ref<platform::SceneObject> _bulletSpawnPoint;
  platform::ObjectTemplate _bulletsTemplate;
  int _bulletInPoolCount = 20;
  std::vector<platform::Ref<platform::SceneObject>> _gunsTemplates;
  float _lineRenderedFarValue = 7;
  platform::Ref<platform::WorldLine> _aimLine;
  platform::Ref<platform::ParticleEffect> _muzzleFX;
  platform::ObjectTemplate _worldCanvas;
  platform::Color _shootFillColor{0, 1, 0, 1};
  platform::Color _reloadFillColor{1, 0, 0, 1};

  platform::Ref<core::PlayerStats> _playerStats;
  platform::Ref<PlayerAnimationSystem> _playerAnimationSystem;
  float _timeForReload = 2;
  bool _canShoot = true;
  bool _isReloading = false;
  std::vector<platform::Ref<BulletSystem>> _bullets;
  platform::Ref<platform::SceneObject> _worldCanvasInstance;
  platform::Ref<platform::WorldText> _bulletCountDownTxt;
  platform::Ref<platform::Image> _reloadImage;
  int _currentBulletIndex = 0;
  int _currentBulletCountDown = 0;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::player
