#pragma once
// A level progress bar: a level number and a filled image that eases to each new value over
// 0.15 s of game time.

#include "framework/menus/MenuManager.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game::presentation::Menus {

class MenuLevelProgress : public framework::menus::Menu {
public:
  static constexpr float REFRESH_TIME = 0.15f;
  static MenuLevelProgress* Instance() { return framework::menus::MenuInstance<MenuLevelProgress>(m_instance); }

  platform::Ref<platform::Text> _levelInfoText;
  platform::Ref<platform::Image> _fillMask;

  void Setup(int level);
  void Refresh(float value);
  float currentValue() const { return _currentValue; }

private:
  void OnCreate() override;
  platform::Routine RefreshRoutine(float target);

  static inline platform::Ref<MenuLevelProgress> m_instance;
  float _currentValue = 0;
  platform::RoutineHandle _refresher;
};

}  // namespace game::presentation::Menus
