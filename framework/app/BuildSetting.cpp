/*
 * Registers the build settings asset, repairs out-of-range values when it is initialised, and
 * turns its enumerations into the names used by the build scripts' JSON form.
 */
#include "framework/app/BuildSetting.h"

#include "framework/app/SingletonBootstrap.h"
#include "platform/base/Log.h"

namespace framework::app {

namespace {
// Registration happens as a side effect of initialising this constant, before any instance is
// asked for.
const bool s_registered = SingletonBootstrap::RegisterSettingsAsset<BuildSetting>();
}  // namespace

bool BuildSetting::Registered() { return s_registered; }

bool BuildSetting::ShowsDevelopmentAids() {
  const BuildSetting* build = Instance();
  return !build || build->buildType == BuildTypes::Development;
}

const char* PlatformName(Platforms platform) {
  switch (platform) {
    case Platforms::iOs: return "iOs";
    case Platforms::Android: return "Android";
  }
  // Reached only by a value outside the enumeration; it matches the replacement OnInitialize
  // makes.
  return "iOs";
}

const char* BuildTypeName(BuildTypes type) {
  switch (type) {
    case BuildTypes::Development: return "Development";
    case BuildTypes::UA: return "UA";
    case BuildTypes::SoftLaunch: return "SoftLaunch";
    case BuildTypes::Launch: return "Launch";
  }
  return "Development";
}

// An asset can hold any number, so the raw integers are checked: a build type of 7 exceeds Launch
// (3) and becomes Development. The upper limits name the last enumerators and must move when one
// is appended.
void BuildSetting::OnInitialize() {
  const auto platformValue = static_cast<int32_t>(platform);
  if (platformValue < 0 || platformValue > static_cast<int32_t>(Platforms::Android)) {
    platform::Log::Warningf("[Framework] BuildHelpersSetting: unknown platform {}; iOs is used", platformValue);
    platform = Platforms::iOs;
  }
  const auto typeValue = static_cast<int32_t>(buildType);
  if (typeValue < 0 || typeValue > static_cast<int32_t>(BuildTypes::Launch)) {
    platform::Log::Warningf("[Framework] BuildHelpersSetting: unknown build type {}; Development is used", typeValue);
    buildType = BuildTypes::Development;
  }
}

BuildSettingJSON BuildSetting::ToJSON() const {
  return {PlatformName(platform), BuildTypeName(buildType), versionNumber, buildNumber};
}

}  // namespace framework::app
