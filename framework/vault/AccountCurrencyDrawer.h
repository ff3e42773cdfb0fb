#pragma once
// One row of a vault panel: the amount text and the currency icon. Refresh flies currency icons
// from a world position into the row (the menu manager's collect overlay) and runs the row's
// total up to its new value over REFRESH_TIME seconds of game time; the panel writes the text.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Camera;
class Image;
class Text;
class UiRect;
}  // namespace platform

namespace framework::menus {
class AnimationSettings;
}

namespace framework::vault {

class UiCollectData;

class AccountCurrencyDrawer : public platform::Component {
public:
  static constexpr float REFRESH_TIME = 0.5f;

  platform::Ref<platform::Text> Txt;
  platform::Ref<platform::Image> Img;
  std::shared_ptr<UiCollectData> _collectData;
  platform::Ref<platform::UiRect> _collectStart;
  platform::Ref<platform::UiRect> _collectTarget;
  platform::Ref<platform::UiRect> _bounceTransform;
  std::shared_ptr<menus::AnimationSettings> _bouncerAnimation;

  // The running total shown by the row.
  float Value() const { return _value; }
  void Refresh(float amount, platform::Vec3 fromWorldPosition);
  void Bounce();
  void StopRefresh();

private:
  platform::Routine RefreshRoutine(float target);
  platform::Camera* MainCamera();

  platform::RoutineHandle _refresher;
  float _value = 0;
  platform::Ref<platform::Camera> m_camera;
};

}  // namespace framework::vault
