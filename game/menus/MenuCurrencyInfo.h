#pragma once
// A currency counter: a number that counts to each new amount over 0.5 s of game time, an icon
// that bounces, and currency icons that fly from a point of the world into the counter (each
// arrival bounces it once). Hiding it removes the icons still flying, without bouncing.

#include <vector>

#include "framework/menus/MenuManager.h"
#include "platform/base/AnimationCurve.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Camera;
class Text;
class Transform;
}  // namespace platform

namespace game::presentation::Menus {

class CurrencyObject;

class MenuCurrencyInfo : public framework::menus::Menu {
public:
  static constexpr float REFRESH_TIME = 0.5f;
  static MenuCurrencyInfo* Instance() { return framework::menus::MenuInstance<MenuCurrencyInfo>(m_instance); }

  platform::Ref<platform::Text> _valueText;
  platform::ObjectTemplate _currencyObjectTemplate;
  platform::Ref<platform::SceneObject> _iconTransform;
  platform::Ref<platform::SceneObject> _bounceTransform;
  float _bounceDuration = 0.25f;
  platform::AnimationCurve _bounceCurve = platform::AnimationCurve::Constant(0, 1, 1);

  platform::Camera* Camera();
  void SetInstantly(float value);
  void Refresh(float value);
  void Refresh(float value, platform::Vec3 fromWorldPosition);
  void Bounce();

  float value() const { return _value; }
  size_t FlyingCount() const { return _allCurrencyObjects.size(); }

protected:
  void OnHideEnd() override;

private:
  void OnCreate() override;
  bool IsLive() const;
  void ShowValue(float value);
  void RemoveCurrencyObject(CurrencyObject& icon);
  platform::Routine RefreshRoutine(float target);
  platform::Routine BounceRoutine();

  static inline platform::Ref<MenuCurrencyInfo> m_instance;
  platform::RoutineHandle _refresher;
  platform::RoutineHandle _bouncer;
  float _value = 0;
  platform::Ref<platform::Camera> m_camera;
  std::vector<platform::Ref<CurrencyObject>> _allCurrencyObjects;
};

}  // namespace game::presentation::Menus
