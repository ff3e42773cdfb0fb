#pragma once
// Build-pipeline data kept beside the framework settings (settings-asset singleton
// "BuildHelpersSetting"): the target platform, the kind of build and its version. Nothing in the
// running game reads it apart from services that behave differently per kind of build, and the
// development aids (the test screen's reload button, the log viewer's corner button), which only
// a Development build shows: what players get is a Launch build (the install step writes its
// build type, see the GUNNER_SHIPPED_BUILD_TYPE cache variable).
// BuildSettingJSON is the same data as plain strings, the form the build scripts exchange.

#include <cstdint>
#include <string>

#include "framework/app/SingletonSettingsAsset.h"

namespace framework::app {

enum class Platforms : int32_t { iOs = 0, Android = 1 };
enum class BuildTypes : int32_t { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

struct BuildSettingJSON {
  std::string Platform = "iOs";
  std::string BuildType = "Development";
  std::string VersionNumber = "0.0.0";
  std::string BuildNumber = "0";

  template <class V>
  void VisitFields(V& v) {
    v("Platform", Platform);
    v("BuildType", BuildType);
    v("VersionNumber", VersionNumber);
    v("BuildNumber", BuildNumber);
  }
};

class BuildSetting : public SingletonSettingsAsset<BuildSetting> {
public:
  static constexpr SingletonSettingsAssetAttribute AssetAttribute{"BuildHelpersSetting"};

  Platforms platform = Platforms::iOs;
  BuildTypes buildType = BuildTypes::Development;
  std::string versionNumber = "0.0.0";
  std::string buildNumber = "0";

  BuildSettingJSON ToJSON() const;

  template <class V>
  void VisitFields(V& v) {
    v("platform", platform);
    v("buildType", buildType);
    v("versionNumber", versionNumber);
    v("buildNumber", buildNumber);
  }

  // Makes sure the type's registration is linked in.
  static bool Registered();
  // Whether this run shows the development aids: a Development build, or no build asset at all
  // (the asset's default type).
  static bool ShowsDevelopmentAids();

private:
  // Values outside the enumerations are logged and replaced by the defaults.
  void OnInitialize() override;
};

const char* PlatformName(Platforms platform);
const char* BuildTypeName(BuildTypes type);

}  // namespace framework::app
