#include "game/presentation/FXSystem.h"

#include "framework/camera/CameraManager.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "platform/base/Log.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace game::presentation {

namespace {

constexpr float kShakeDuration = 0.2f;
constexpr float kShakeStrength = 0.15f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;

const platform::Quat kNoRotation{1, 0, 0, 0};

}  // namespace

void FXSystem::OnSingletonCreate() {
  core::LevelEvents::onLevelWin.Subscribe(this, &FXSystem::OnFinalFireWork);
  core::FXEvents::onMergeFX.Subscribe(this, &FXSystem::OnMergeFX);
  core::GridEvents::onShakeGrid.Subscribe(this, &FXSystem::CameraShake);
  if (auto* manager = framework::camera::CameraManager::Instance()) _camera.Reset(manager->Camera());
}

void FXSystem::OnSingletonDestroy() {
  core::LevelEvents::onLevelWin.Unsubscribe(this, &FXSystem::OnFinalFireWork);
  core::FXEvents::onMergeFX.Unsubscribe(this, &FXSystem::OnMergeFX);
  core::GridEvents::onShakeGrid.Unsubscribe(this, &FXSystem::CameraShake);
}

void FXSystem::OnMergeFX(platform::Vec3 pos) {
  if (_mergeFX.IsSet()) _mergeFX.Instantiate(pos, kNoRotation);
  else platform::Log::Warning("[FX] No merge effect is set");
  platform::tween::NewSequence()
      .InsertCallback(kWaveDelay,
                      [this, pos] {
                        if (_waveFX.IsSet()) _waveFX.Instantiate(pos, kNoRotation);
                      })
      .SetTarget(this);
}

void FXSystem::OnFinalFireWork() {
  if (_finalFireWork.IsSet()) _finalFireWork.Instantiate(_finalParticlesPosition, kNoRotation);
  else platform::Log::Warning("[FX] No fireworks are set");
}

void FXSystem::CameraShake() {
  if (!_camera) {
    if (auto* manager = framework::camera::CameraManager::Instance()) _camera.Reset(manager->Camera());
  }
  platform::Camera* camera = _camera.Get();
  if (!camera) {
    platform::Log::Warning("[FX] There is no camera to shake");
    return;
  }
  platform::tween::ShakePosition(camera->transform(), kShakeDuration, kShakeStrength, kShakeVibrato,
                                 kShakeRandomness, true);
}

}  // namespace game::presentation
