#pragma once
// The framework's start-up configuration, the settings-asset singleton "QuorvelFrameworkSettings":
// frame-rate target, screen sleep, start-up modules, the scene settings (the level sequence in
// use) and the analytics settings. Sub-assets are named by their resource names in the JSON.

#include <memory>
#include <string>
#include <vector>

#include "framework/app/SingletonSettingsAsset.h"
#include "platform/core/ObjectTemplates.h"

namespace framework::app {

enum class TargetFramerate : int32_t { Fps30 = 0, Fps60 = 1 };
enum class ScreenSleepTimeout : int32_t { NeverSleep = 0, SystemSettings = 1 };
// The platform's sleep timeout values.
inline constexpr int kSleepTimeoutNeverSleep = -1;
inline constexpr int kSleepTimeoutSystemSetting = -2;

enum BuildType : int32_t { All = 1, Development = 2, SoftLaunch = 4, Launch = 8, UA = 16 };

struct Module {
  bool _include = true;
  platform::ObjectTemplate _template;
  int32_t _buildTypeActivation = BuildType::All;

  bool ShouldBeEnabled() const { return _include; }
  const platform::ObjectTemplate& Template() const { return _template; }

  template <class V>
  void VisitFields(V& v) {
    v("_include", _include);
    v("_template", _template);
    v("_buildTypeActivation", _buildTypeActivation);
  }
  // Any combination of the BuildType flags.
  template <class C>
  void CheckFields(C& c) {
    c("_buildTypeActivation", _buildTypeActivation, int32_t{0}, int32_t{All | Development | SoftLaunch | Launch | UA});
  }
};

struct AppStartConfig {
  // Each module is a template instantiated at start-up.
  static constexpr std::size_t kMaxModules = 256;
  std::vector<Module> _modules;
  const std::vector<Module>& Modules() const { return _modules; }
  template <class V>
  void VisitFields(V& v) {
    v("_modules", _modules);
  }
  template <class C>
  void CheckFields(C& c) {
    c.Records("_modules", _modules, 0, kMaxModules);
  }
};

struct SceneSettings {
  std::string dataScene;      // nothing reads it
  std::string _levelSequence;  // resource name of the level sequence asset (loaded by the loader)
  const std::string& LevelSequenceName() const { return _levelSequence; }
  template <class V>
  void VisitFields(V& v) {
    v("dataScene", dataScene);
    v("_levelSequence", _levelSequence);
  }
};

struct AnalyticsSettings {
  bool _logEventsSentInEditor = false;
  bool LogEventsSentInEditor() const { return _logEventsSentInEditor; }
  template <class V>
  void VisitFields(V& v) {
    v("_logEventsSentInEditor", _logEventsSentInEditor);
  }
};

class FrameworkSettings : public SingletonSettingsAsset<FrameworkSettings> {
public:
  static constexpr SingletonSettingsAssetAttribute AssetAttribute{"QuorvelFrameworkSettings"};
  static constexpr const char* FrameworkVersion = "3.0.5";

  TargetFramerate targetFramerate = TargetFramerate::Fps60;
  ScreenSleepTimeout screenSleepMode = ScreenSleepTimeout::NeverSleep;
  std::string _starterModuleConfig;  // resource names of the sub-assets
  std::string _sceneSettings;
  std::string _analyticsSettings;

  // Read the singleton instance; defaults when there is none.
  static int TargetFrameRate();
  static int ScreenSleepMode();
  static std::shared_ptr<app::AppStartConfig> StarterModuleConfig();
  static std::shared_ptr<app::SceneSettings> SceneSettings();
  static std::shared_ptr<app::AnalyticsSettings> AnalyticsSettings();

  template <class V>
  void VisitFields(V& v) {
    v("targetFramerate", targetFramerate);
    v("screenSleepMode", screenSleepMode);
    v("_starterModuleConfig", _starterModuleConfig);
    v("_sceneSettings", _sceneSettings);
    v("_analyticsSettings", _analyticsSettings);
  }

  // Makes sure the type's registration is linked in.
  static bool Registered();
};

}  // namespace framework::app
