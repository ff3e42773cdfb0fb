#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/scenes/GameContent.h"
#include "framework/app/FrameworkSequence.h"
#include "framework/app/SceneLoadingScreen.h"
#include "framework/input/TouchInputHandler.h"
#include "game/core/SaveMaster.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class GameStartTest : public testkit::EngineTest {
protected:
  std::string PlayerFile() const {
    std::ifstream in(dataDir() / "PlayerSave.save");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int SessionCountOnDisk() const {
    json::Json j;
    if (!json::Parse(PlayerFile(), j, nullptr) || !j.contains("SessionCount")) return -1;
    return j["SessionCount"].get<int>();
  }
};

}  // namespace

TEST_F(GameStartTest, AHeadlessStartCountsTheSessionLoadsTheLevelAndWaitsForATouch) {
  content::BootGame();
  EXPECT_TRUE(log().Contains("[FRAMEWORK] Initialise Framework..."));
  EXPECT_EQ(engine().TargetFrameRate(), 60);

  StepSeconds(3);
  EXPECT_EQ(SessionCountOnDisk(), 1);
  EXPECT_TRUE(log().Contains("App start"));
  EXPECT_TRUE(log().Contains("Game Load"));
  ASSERT_NE(engine().scenes().GetSceneByName(content::kLevelScene), nullptr);
  EXPECT_NE(engine().scenes().GetSceneByName(content::kLevelScene)->Find("Level"), nullptr);
  auto* touch = framework::input::TouchInputHandler::INSTANCE.Get();
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->IsInputActive);
  EXPECT_FALSE(log().Contains("Start playing"));  // waiting for the first touch

  StepSeconds(2);
  EXPECT_FALSE(log().Contains("Start playing"));
  Input::InjectDown(0, {270, 900});
  Step(2);
  Input::InjectUp(0);
  Step();
  EXPECT_TRUE(log().Contains("Start playing"));
  for (const auto& [type, message] : log().Messages())
    EXPECT_NE(type, LogType::Error) << message;
}

TEST_F(GameStartTest, TwoRunsCountTwoSessions) {
  content::BootGame();
  StepSeconds(2);
  EXPECT_EQ(SessionCountOnDisk(), 1);
  RestartEngine();
  // A new process: every static starts over.
  platform::StaticResets::RunAll();
  platform::SettingsAssets::Reset();
  content::BootGame();
  StepSeconds(2);
  EXPECT_EQ(SessionCountOnDisk(), 2);
}
