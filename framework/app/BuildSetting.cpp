/*
 * Registers the build settings asset during static initialisation and reports the result through
 * Registered.
 */
#include "framework/app/BuildSetting.h"

#include "framework/app/SingletonBootstrap.h"

namespace framework::app {
namespace {
const bool s_registered = SingletonBootstrap::RegisterSettingsAsset<BuildSetting>();
}

bool BuildSetting::Registered() { return s_registered; }

}  // namespace framework::app
