#pragma once
// The splash shown before the start-up chain runs.

#include <functional>

#include "framework/app/Singleton.h"
#include "platform/core/Ref.h"

namespace framework::app {

class SplashScreen : public Singleton<SplashScreen> {
public:
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore,
                                                AutoCreateMode::Disable, DestroyMode::SceneObject};
  bool _useForAndroid = false;  // the flag this platform reads
  bool _useForIos = true;
  platform::Ref<platform::SceneObject> _splash;
  float splashDuration = 1.0f;

  void Show(std::function<void()> atEnd);
  static void Dispose();

private:
};

}  // namespace framework::app
