/*
 * Checks the build settings along the way they take: JSON is read into the asset, Initialize
 * corrects it, and ToJSON turns the enumerations into plain names. The first test takes the shared
 * instances that the bootstrap loads; the others build their own asset from a JSON text, so they
 * do not depend on that shared state.
 */
#include "framework/app/BuildSetting.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/app/ScriptingSymbolManaged.h"
#include "framework/app/SingletonBootstrap.h"
#include "platform/base/JsonRecord.h"
#include "testkit/EngineTest.h"

using namespace framework::app;

namespace {

// Adds nothing to the base, which supplies the engine and the log.
class BuildSettingTest : public testkit::EngineTest {};

// Returns the asset as read, before Initialize, so a test can decide whether the correction runs.
// The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
std::shared_ptr<BuildSetting> FromJson(const char* text) {
  platform::json::Json j;
  EXPECT_TRUE(platform::json::Parse(text, j, nullptr));
  auto asset = std::make_shared<BuildSetting>();
  EXPECT_TRUE(platform::json::Overwrite(*asset, j).ok);
  return asset;
}

}  // namespace

TEST_F(BuildSettingTest, TheBuildAssetsAreLoadedBeforeTheFirstSceneWithTheirDefaults) {
  ASSERT_TRUE(BuildSetting::Registered());
  ASSERT_TRUE(ScriptingSymbolManaged::Registered());
  SingletonBootstrap::BeforeFirstScene();
  const BuildSetting* build = BuildSetting::Instance();
  ASSERT_NE(build, nullptr) << "resource \"BuildHelpersSetting\"";
  EXPECT_EQ(build->platform, Platforms::iOs);
  EXPECT_EQ(build->buildType, BuildTypes::Development);
  EXPECT_EQ(build->versionNumber, "0.0.0");
  EXPECT_EQ(build->buildNumber, "0");
  const BuildSettingJSON plain = build->ToJSON();
  // A default-made record gives the expected values. Its two names are then checked as literal
  // text, so a wrong default shared by both sides would still be noticed.
  const BuildSettingJSON defaults;
  EXPECT_EQ(plain.Platform, defaults.Platform);
  EXPECT_EQ(plain.BuildType, defaults.BuildType);
  EXPECT_EQ(plain.VersionNumber, defaults.VersionNumber);
  EXPECT_EQ(plain.BuildNumber, defaults.BuildNumber);
  EXPECT_EQ(defaults.Platform, "iOs");
  EXPECT_EQ(defaults.BuildType, "Development");
  ASSERT_NE(ScriptingSymbolManaged::Instance(), nullptr) << "resource \"ScriptingSymbolManaged\"";
  EXPECT_FALSE(ScriptingSymbolManaged::Instance()->IsDefined("GUNNER_DEBUG"));
}

TEST_F(BuildSettingTest, EveryPlatformAndBuildTypeHasItsPlainName) {
  struct Case {
    const char* json;
    const char* platform;
    const char* buildType;
  };
  // The asset stores numbers and the record stores names: platform 0 gives "iOs" and 1 "Android",
  // while build types 1, 2 and 3 give "UA", "SoftLaunch" and "Launch".
  for (const Case& c : {Case{R"({"platform":1,"buildType":1})", "Android", "UA"},
                        Case{R"({"platform":0,"buildType":2})", "iOs", "SoftLaunch"},
                        Case{R"({"platform":1,"buildType":3,"versionNumber":"1.2.0","buildNumber":"57"})", "Android",
                             "Launch"}}) {
    auto asset = FromJson(c.json);
    asset->Initialize();
    const BuildSettingJSON plain = asset->ToJSON();
    EXPECT_EQ(plain.Platform, c.platform) << c.json;
    EXPECT_EQ(plain.BuildType, c.buildType) << c.json;
  }
  // Initialize is left out here: the version text reaches the record without it.
  EXPECT_EQ(FromJson(R"({"versionNumber":"1.2.0","buildNumber":"57"})")->ToJSON().VersionNumber, "1.2.0");
}

TEST_F(BuildSettingTest, ValuesOutsideTheEnumerationsFallBackToTheDefaults) {
  // Reading accepts 7 and -2 without an error; it is Initialize that replaces them, each with its
  // own log line naming the rejected number.
  auto asset = FromJson(R"({"platform":7,"buildType":-2})");
  asset->Initialize();
  EXPECT_EQ(asset->platform, Platforms::iOs);
  EXPECT_EQ(asset->buildType, BuildTypes::Development);
  EXPECT_TRUE(log().Contains("[Framework] BuildHelpersSetting: unknown platform 7; iOs is used"));
  EXPECT_TRUE(log().Contains("[Framework] BuildHelpersSetting: unknown build type -2; Development is used"));
}
