/*
 * Keeps a single TouchManager behind a lazily filled static and drives it from the scene
 * component. OnUpdate runs recognition only while IsInputActive is set, and SetActive, called
 * directly or after a delay, changes that flag. A newly created component replaces the older one
 * but leaves an existing manager in place.
 */
#include "framework/input/TouchInputHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/input/Input.h"

namespace framework::input {

platform::Ref<TouchInputHandler> TouchInputHandler::INSTANCE;
bool TouchInputHandler::USE_CURSOR_MODE = false;

namespace {
std::unique_ptr<TouchManager>& Manager() {
  static std::unique_ptr<TouchManager> manager;
  return manager;
}
const bool s_reset = platform::StaticResets::Register([] { TouchInputHandler::ResetStatics(); });
}  // namespace

void TouchInputHandler::ResetStatics() {
  INSTANCE = nullptr;
  USE_CURSOR_MODE = false;
  Manager().reset();
}

TouchManager& TouchInputHandler::TOUCH_MANAGER() {
  auto& manager = Manager();
  if (!manager) {
    TouchInputHandler* instance = INSTANCE.Get();
    // The instance's settings are picked up only here, so they must be assigned before the first
    // call.
    manager = std::make_unique<TouchManager>(instance ? instance->Settings : nullptr);
  }
  return *manager;
}

void TouchInputHandler::OnCreate() {
  if (TouchInputHandler* other = INSTANCE.Get(); other && other != this) platform::Destroy(&other->sceneObject());
  INSTANCE = this;
  if (autoEnabledOnStart) Initialise();
}

void TouchInputHandler::OnUpdate() {
  if (IsInputActive) TOUCH_MANAGER().UpdateTouch();
}

void TouchInputHandler::SetActive(bool value) {
  // An immediate switch overrides a delayed one that is still pending.
  _delayed.Kill();
  IsInputActive = value;
}

void TouchInputHandler::Initialise() { SetActive(true); }

void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
  _delayed.Kill();
  _delayed = platform::Invoke(*this, delay, [this, value] {
                                // Cleared first because SetActive kills _delayed, which at this
                                // point would be the invocation now running.
                                _delayed = {};
                                SetActive(value);
                              },
                              {.phase = platform::InvokePhase::Routines});
}

void TouchInputHandler::SetCursorMode(CursorMode mode) {
  if (!USE_CURSOR_MODE) return;
  platform::Input::SetCursorLocked(mode == CursorMode::NAV3D);
}

}  // namespace framework::input
