#pragma once
// The scene component that owns the one TouchManager, switches touch input on and off, and
// drives recognition every frame while input is active.

#include <memory>

#include "framework/input/TouchManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Invoke.h"

namespace framework::input {

enum class CursorMode { NAV3D = 0, MENU = 1 };

class TouchInputHandler : public platform::Component {
public:
  static platform::Ref<TouchInputHandler> INSTANCE;
  static bool USE_CURSOR_MODE;
  // The single manager, made on first use with the instance's settings (defaults without one).
  static TouchManager& TOUCH_MANAGER();

  std::shared_ptr<TouchManagerSettings> Settings;
  bool autoEnabledOnStart = false;
  bool IsInputActive = false;

  void SetActive(bool value);
  void SetActiveWithDelay(bool value, float delay);
  virtual void Initialise();
  virtual void ResetControls() {}
  static void SetCursorMode(CursorMode mode);
  bool PlayerControllerReady() const { return true; }

  static void ResetStatics();

private:
  void OnCreate() override;
  void OnUpdate() override;

  platform::Invocation _delayed;
};

}  // namespace framework::input
