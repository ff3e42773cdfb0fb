/*
 * Answers start-up questions from the settings singleton, with a fallback for the case that there
 * is no instance. The sub-asset getters pass the stored resource name to the asset loader on each
 * call.
 */
#include "framework/app/FrameworkSettings.h"

#include "framework/app/SingletonBootstrap.h"
#include "platform/base/SettingsAssets.h"

namespace framework::app {

namespace {
const bool s_registered = SingletonBootstrap::RegisterSettingsAsset<FrameworkSettings>();

template <class T>
std::shared_ptr<T> SubAsset(const std::string& name) {
  // An unnamed sub-asset gives null without a load, so callers have to test the result.
  return name.empty() ? nullptr : platform::SettingsAssets::Load<T>(name);
}
}  // namespace

bool FrameworkSettings::Registered() { return s_registered; }

int FrameworkSettings::TargetFrameRate() {
  FrameworkSettings* s = Instance();
  // Only Fps30 gives 30; a missing instance gives 60.
  return (s && s->targetFramerate == TargetFramerate::Fps30) ? 30 : 60;
}

int FrameworkSettings::ScreenSleepMode() {
  FrameworkSettings* s = Instance();
  // Without an instance the screen stays awake (-1), the same result as the field's default.
  return (!s || s->screenSleepMode == ScreenSleepTimeout::NeverSleep) ? kSleepTimeoutNeverSleep
                                                                       : kSleepTimeoutSystemSetting;
}

std::shared_ptr<AppStartConfig> FrameworkSettings::StarterModuleConfig() {
  FrameworkSettings* s = Instance();
  return s ? SubAsset<AppStartConfig>(s->_starterModuleConfig) : nullptr;
}

std::shared_ptr<app::SceneSettings> FrameworkSettings::SceneSettings() {
  FrameworkSettings* s = Instance();
  return s ? SubAsset<app::SceneSettings>(s->_sceneSettings) : nullptr;
}

std::shared_ptr<app::AnalyticsSettings> FrameworkSettings::AnalyticsSettings() {
  FrameworkSettings* s = Instance();
  return s ? SubAsset<app::AnalyticsSettings>(s->_analyticsSettings) : nullptr;
}

}  // namespace framework::app
