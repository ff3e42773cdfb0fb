#include "framework/app/SplashScreen.h"

#include "platform/core/Engine.h"
#include "platform/tween/Invoke.h"

namespace framework::app {

void SplashScreen::Show(std::function<void()> atEnd) {
  if (!_useForAndroid) {
    if (atEnd) atEnd();
    return;
  }
  const platform::Invocation end = platform::Invoke(
      *this, splashDuration,
      [this, atEnd = std::move(atEnd)] {
        if (auto* splash = _splash.Get()) splash->SetActive(false);
        if (atEnd) atEnd();
      },
      {.phase = platform::InvokePhase::Routines});
  // Not shown when the call could not be made (the screen's object inactive): nothing would hide it.
  if (auto* splash = _splash.Get(); splash && end.IsPending()) splash->SetActive(true);
}

void SplashScreen::Dispose() {
  if (SplashScreen* s = Instance()) platform::Destroy(&s->sceneObject());
}

}  // namespace framework::app
