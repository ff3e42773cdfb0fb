#include "game/presentation/FXSystem.h"

#include "framework/camera/CameraManager.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "platform/base/Log.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Invoke.h"

namespace game::presentation {

namespace {

// The board shake: 0.15 units of view-space jitter for 0.2 s, about ten swings, fading out.
constexpr float kShakeDuration = 0.2f;
constexpr float kShakeStrength = 0.15f;
constexpr float kShakeVibrato = 10;

const platform::Quat kNoRotation{1, 0, 0, 0};

// An effect placed at `position` in the orientation its template was made with (a shock wave
// template lies flat, for one).
void Spawn(const platform::ObjectTemplate& effect, const platform::Vec3& position) {
  const platform::SceneObject* prototype = effect.Prototype();
  effect.Instantiate(position, prototype ? prototype->transform().LocalRotation() : kNoRotation);
}

}  // namespace

void FXSystem::OnSingletonCreate() {
  _connections.emplace_back(core::LevelEvents::onLevelWin.Subscribe(this, &FXSystem::OnFinalFireWork));
  _connections.emplace_back(core::FXEvents::onMergeFX.Subscribe(this, &FXSystem::OnMergeFX));
  _connections.emplace_back(core::GridEvents::onShakeGrid.Subscribe(this, &FXSystem::CameraShake));
  if (auto* manager = framework::camera::CameraManager::Instance()) _camera.Reset(manager->Camera());
}

void FXSystem::OnSingletonDestroy() {
  _connections.clear();
}

void FXSystem::OnMergeFX(platform::Vec3 pos) {
  if (_mergeFX.IsSet()) Spawn(_mergeFX, pos);
  else platform::Log::Warning("[FX] No merge effect is set");
  platform::Invoke(*this, kWaveDelay, [this, pos] {
    if (_waveFX.IsSet()) Spawn(_waveFX, pos);
  });
}

void FXSystem::OnFinalFireWork() {
  if (_finalFireWork.IsSet()) Spawn(_finalFireWork, _finalParticlesPosition);
  else platform::Log::Warning("[FX] No fireworks are set");
}

// The camera's transform belongs to the virtual-camera brain, which sets it again at the end of
// every frame; the shake is composed into the view matrix by the camera manager instead.
void FXSystem::CameraShake() {
  auto* manager = framework::camera::CameraManager::Instance();
  if (!_camera && manager) _camera.Reset(manager->Camera());
  if (!manager || !_camera) {
    platform::Log::Warning("[FX] There is no camera to shake");
    return;
  }
  manager->ShakePlay(framework::camera::SmoothTypes::EaseOut, framework::camera::NoiseTypes::Perlin,
                     platform::Vec3(kShakeStrength), platform::Vec3(0), kShakeVibrato / kShakeDuration,
                     kShakeDuration);
}

}  // namespace game::presentation
