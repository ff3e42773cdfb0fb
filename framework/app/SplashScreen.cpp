/*
 * Shows the splash object for splashDuration seconds, then hides it and runs the callback. With
 * _useForAndroid off, the callback runs at once, inside Show.
 */
#include "framework/app/SplashScreen.h"

#include "platform/core/Engine.h"

namespace framework::app {

void SplashScreen::Show(std::function<void()> atEnd) {
  if (!_useForAndroid) {
    if (atEnd) atEnd();
    return;
  }
  StartRoutine(ShowRoutine(std::move(atEnd)));
}

platform::Routine SplashScreen::ShowRoutine(std::function<void()> atEnd) {
  if (auto* splash = _splash.Get()) splash->SetActive(true);
  co_await platform::WaitSeconds{splashDuration};
  // Looked up again because the object may be destroyed during the wait.
  if (auto* splash = _splash.Get()) splash->SetActive(false);
  if (atEnd) atEnd();
}

void SplashScreen::Dispose() {
  if (SplashScreen* s = Instance()) platform::Destroy(&s->sceneObject());
}

}  // namespace framework::app
