/*
 * Writes small JSON assets into a temporary settings root, loads them as start configs and checks
 * how values outside their limits are treated. Too many modules cause the whole asset to be
 * refused, while a bad flag value costs just that field, which gets its default.
 */
#include "framework/app/FrameworkSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/SettingsAssets.h"
#include "testkit/EngineTest.h"

using namespace framework::app;

namespace {

class FrameworkSettingsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    _root = dataDir() / "assets";
    // The folder has to exist before Write runs, because an ofstream does not create directories.
    std::filesystem::create_directories(_root);
    platform::SettingsAssets::SetRoot(_root);
  }
  // The temporary stream is closed at the end of the statement, so the text is complete on disk
  // when Load reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(_root / (name + ".json")) << text; }

  std::filesystem::path _root;
};

std::string Modules(int count, const char* module) {
  std::string text = R"({"_modules":[)";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::string(module);
  return text + "]}";
}

}  // namespace

TEST_F(FrameworkSettingsTest, AStartConfigBeyondItsModuleLimitIsRefused) {
  // One entry past the limit of 256 gives 257. The config then comes back with no modules, not
  // with the first 256; exactly 256 entries are accepted below.
  Write("Many", Modules(static_cast<int>(AppStartConfig::kMaxModules) + 1, R"({"_include":true})"));
  Write("Enough", Modules(static_cast<int>(AppStartConfig::kMaxModules), R"({"_include":false})"));
  EXPECT_TRUE(platform::SettingsAssets::Load<AppStartConfig>("Many")->Modules().empty());
  EXPECT_TRUE(log().Contains("_modules has 257 entries, outside [0, 256]: the asset is refused"));
  EXPECT_EQ(platform::SettingsAssets::Load<AppStartConfig>("Enough")->Modules().size(), AppStartConfig::kMaxModules);
  log().Clear();
}

TEST_F(FrameworkSettingsTest, AnUnknownBuildTypeActivationFallsBackToEveryBuild) {
  // 6 lies inside [0, 31] and is kept as a combination of two flags. 64 and -1 lie outside on
  // either side and both become All.
  Write("Flags", R"({"_modules":[{"_buildTypeActivation":6},{"_buildTypeActivation":64},{"_buildTypeActivation":-1}]})");
  const auto config = platform::SettingsAssets::Load<AppStartConfig>("Flags");
  ASSERT_EQ(config->Modules().size(), 3u);
  EXPECT_EQ(config->Modules()[0]._buildTypeActivation, Development | SoftLaunch);
  EXPECT_EQ(config->Modules()[1]._buildTypeActivation, All);
  EXPECT_EQ(config->Modules()[2]._buildTypeActivation, All);
  EXPECT_TRUE(log().Contains("_modules[1]._buildTypeActivation 64 is out of range [0, 31]; using the default 1"));
  log().Clear();
}
