#pragma once
// The level's effects: a merge effect where two items merged and a shock wave 0.5 s later at
// the same place (FXEvents::onMergeFX), fireworks when the level is won (LevelEvents::
// onLevelWin) and a short shake of the main camera (GridEvents::onShakeGrid). The effects it
// instantiates are left to their templates to end.

#include <string>
#include <vector>

#include "framework/app/Singleton.h"
#include "platform/base/Signal.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
}

namespace game::presentation {

class FXSystem : public framework::app::Singleton<FXSystem> {
public:
  static constexpr float kWaveDelay = 0.5f;

  void SetMergeFX(std::string name) { _mergeFX.name = std::move(name); }
  void SetWaveFX(std::string name) { _waveFX.name = std::move(name); }
  void SetFinalFireWork(std::string name) { _finalFireWork.name = std::move(name); }
  void SetFinalParticlesPosition(const platform::Vec3& position) { _finalParticlesPosition = position; }

  platform::Camera* camera() const { return _camera.Get(); }

private:
  void OnSingletonCreate() override;
  void OnSingletonDestroy() override;

  void OnMergeFX(platform::Vec3 pos);
  void OnFinalFireWork();
  void CameraShake();

  platform::ObjectTemplate _mergeFX;
  platform::ObjectTemplate _waveFX;
  platform::ObjectTemplate _finalFireWork;
  platform::Vec3 _finalParticlesPosition{1, 3, 8};
  platform::Ref<platform::Camera> _camera;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::presentation
