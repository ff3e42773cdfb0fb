#pragma once
// Shows each newly equipped gun as a model spinning once about every axis at a fixed place of
// the scene, with an effect, then shrinking away. Every gun gets a new model; earlier ones stay
// deactivated.

#include <cstdint>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"

namespace game::player {

class PlayerGunPresentationSystem : public platform::Component {
public:
  // Entry k shows gun level k + 1.
  void SetGunsTemplates(std::vector<platform::ObjectTemplate> templates) { _gunsTemplates = std::move(templates); }
  void SetVfxTemplate(platform::ObjectTemplate vfx) { _vfxTemplate = std::move(vfx); }
  void SetPerformPosition(const platform::Vec3& position) { _performPosition = position; }
  void SetGunSize(const platform::Vec3& size) { _gunSize = size; }

  // `skinIndex` is the gun level (1-based); a level without a model shows nothing.
  void SetNewSkin(int32_t skinIndex);

private:
  void OnCreate() override;
  void OnDestroy() override;

  std::vector<platform::ObjectTemplate> _gunsTemplates;
  platform::ObjectTemplate _vfxTemplate;
  platform::Vec3 _performPosition{0, 0, 0};
  platform::Vec3 _gunSize{1, 1, 1};
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::player
