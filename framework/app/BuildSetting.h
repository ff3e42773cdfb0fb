#pragma once
// Build-pipeline data (settings-asset singleton "BuildHelpersSetting"): the target platform, the
// kind of build, its version and number. The advertising bridge reads the build type.

#include <cstdint>
#include <string>

#include "framework/app/SingletonSettingsAsset.h"

namespace framework::app {

enum class Platforms : int32_t { iOs = 0, Android = 1 };
enum class BuildTypes : int32_t { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

class BuildSetting : public SingletonSettingsAsset<BuildSetting> {
public:
  static constexpr SingletonSettingsAssetAttribute AssetAttribute{"BuildHelpersSetting"};

  Platforms platform = Platforms::iOs;
  BuildTypes buildType = BuildTypes::Development;
  std::string versionNumber = "0.0.0";
  std::string buildNumber = "0";

  template <class V>
  void VisitFields(V& v) {
    v("platform", platform);
    v("buildType", buildType);
    v("versionNumber", versionNumber);
    v("buildNumber", buildNumber);
  }

  static bool Registered();
};

}  // namespace framework::app
