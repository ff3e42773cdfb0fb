/*
 * Boots the complete game, steps it through loading up to the first touch, and then replaces the
 * level through handler chains. What the game did is read from the log, the loaded scenes, the
 * subscriber counts of the event channels and the player file on disk. A chain runs its handlers
 * from service setup through level load to the start of play, and a test must start it and then
 * step frames before looking at the result. Play begins only after an injected touch, so tests
 * that need a running level inject one first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/scenes/GameContent.h"
#include "framework/app/FrameworkSequence.h"
#include "framework/app/SceneLoadingScreen.h"
#include "framework/input/TouchInputHandler.h"
#include "framework/loader/LoaderManager.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceInitHandler.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "game/core/IHapticService.h"
#include "game/core/ServiceDI.h"
#include "game/flow/Handlers.h"
#include "game/flow/ReloadChains.h"
#include "platform/core/Ref.h"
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
  // A file that cannot be opened gives an empty string, which SessionCountOnDisk then reports as
  // -1.
  std::string PlayerFile() const {
    std::ifstream in(dataDir() / "PlayerSave.save");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads the file instead of the live save object, so a count that was raised but never written
  // is caught. -1 stands for no readable count and cannot be mistaken for a count of 0.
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

  // Two more seconds without input show that play waits for the touch and not for a timer.
  StepSeconds(2);
  EXPECT_FALSE(log().Contains("Start playing"));
  // The press lasts two frames before the release, and play is expected in the frame after it.
  Input::InjectDown(0, {270, 900});
  Step(2);
  Input::InjectUp(0);
  Step();
  EXPECT_TRUE(log().Contains("Start playing"));
  ExpectNoErrors();
}

TEST_F(GameStartTest, TwoRunsCountTwoSessions) {
  content::BootGame();
  StepSeconds(2);
  EXPECT_EQ(SessionCountOnDisk(), 1);
  // The player file has to outlive the restart: the second run can reach 2 only by reading the 1
  // that the first run wrote.
  RestartEngine();
  // A new process: every static starts over.
  platform::StaticResets::RunAll();
  // The settings are reset by a call of their own, before the second boot reads them.
  platform::SettingsAssets::Reset();
  content::BootGame();
  StepSeconds(2);
  EXPECT_EQ(SessionCountOnDisk(), 2);
}

TEST_F(GameStartTest, AReloadChainBringsAFreshLevelAndLeavesOnlyItsHandlersOnTheChannels) {
  content::BootGame();
  StepSeconds(2);
  Input::InjectDown(0, {270, 900});
  Step(2);
  Input::InjectUp(0);
  Step();
  ASSERT_TRUE(log().Contains("Start playing"));
  Scene* firstLevel = engine().scenes().GetSceneByName(content::kLevelScene);
  ASSERT_NE(firstLevel, nullptr);
  // A Ref tests false once its object is destroyed, so the old level can still be asked about
  // after the reload. The raw firstLevel pointer could not be used for that.
  Ref<SceneObject> firstRoot(firstLevel->Find("Level"));
  // Baselines with one level running. If the old level left a handler behind, the count after the
  // reload would be higher; if the new level failed to subscribe, it would be lower.
  const int moneyHandlers = game::core::LevelEvents::onUpdateMoney.SubscriberCount();
  const int winHandlers = game::core::LevelEvents::onLevelWin.SubscriberCount();
  const int itemHandlers = game::core::GridEvents::onCreateNewItem.SubscriberCount();
  Ref<game::enemy::EnemyWaveSystem> firstWaves(game::enemy::EnemyWaveSystem::Instance());
  ASSERT_TRUE(firstWaves);

  // What the victory screen's restart builds.
  auto chain = framework::app::FrameworkSequence::Create();
  chain->Next(std::make_unique<game::core::ServiceInitHandler>())
      .Next(std::make_unique<game::flow::GameLoadHandler>(false))
      .Next(std::make_unique<game::flow::LevelLoadedHandler>())
      .Next(std::make_unique<game::flow::ReadyToPlayHandler>())
      .Next(std::make_unique<game::flow::StartPlayingHandler>());
  // Expected before Start() is called, so creating the new sequence is enough to interrupt the old
  // one.
  EXPECT_TRUE(log().Contains("[Framework] Interrupt previous sequence because another one has started"));
  chain->Start();
  StepSeconds(2);
  EXPECT_FALSE(firstRoot);  // the old level is gone
  ASSERT_NE(engine().scenes().GetSceneByName(content::kLevelScene), nullptr);
  EXPECT_NE(engine().scenes().GetSceneByName(content::kLevelScene)->Find("Level"), nullptr);
  EXPECT_FALSE(firstWaves);
  ASSERT_NE(game::enemy::EnemyWaveSystem::Instance(), nullptr);
  EXPECT_EQ(game::core::LevelEvents::onUpdateMoney.SubscriberCount(), moneyHandlers);
  EXPECT_EQ(game::core::LevelEvents::onLevelWin.SubscriberCount(), winHandlers);
  EXPECT_EQ(game::core::GridEvents::onCreateNewItem.SubscriberCount(), itemHandlers);
  EXPECT_EQ(SessionCountOnDisk(), 1);  // a reload is not a new session
  // Counts the player clones among the root objects of all loaded scenes, adding 1 for each
  // matching name. A result of 2 would mean that the old one survived the reload, and 0 that none
  // was made.
  int gunners = 0;
  for (int i = 0; i < engine().scenes().SceneCount(); ++i) {
    std::vector<SceneObject*> roots;
    engine().scenes().GetSceneAt(i)->GetRootObjects(roots);
    for (SceneObject* r : roots) gunners += r->Name() == "Player_root(Clone)";
  }
  EXPECT_EQ(gunners, 1);
  ExpectNoErrors();
}

// The reload after a win or a defeat registers the services again (a fresh haptic service); the
// test screen's forced reload keeps the one there is.
TEST_F(GameStartTest, TheReloadChainAfterALevelReplacesTheHapticService) {
  content::BootGame();
  StepSeconds(2);
  Input::InjectDown(0, {270, 900});
  Step(2);
  Input::InjectUp(0);
  Step();
  ASSERT_TRUE(log().Contains("Start playing"));
  // Holding the shared pointer keeps the first service alive, so a new one cannot be given the
  // same address and the comparisons below stay meaningful.
  const std::shared_ptr<game::core::IHapticService> first =
      game::core::ServiceDI::get().GetSingle<game::core::IHapticService>();
  ASSERT_NE(first, nullptr);

  // The forced reload has to come first: it is compared with the original service, which the
  // second reload replaces.
  game::flow::StartForcedLevelReload();
  StepSeconds(2);
  EXPECT_EQ(game::core::ServiceDI::get().GetSingle<game::core::IHapticService>(), first)
      << "the forced reload has no service step";

  // This chain does register the services, so the container must now hand out a different object.
  game::flow::StartLevelReload();
  StepSeconds(2);
  const std::shared_ptr<game::core::IHapticService> second =
      game::core::ServiceDI::get().GetSingle<game::core::IHapticService>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "the reload chain did not register the services again";
  ASSERT_NE(engine().scenes().GetSceneByName(content::kLevelScene), nullptr);
  ExpectNoErrors();
}

TEST_F(GameStartTest, ALevelLoadWithoutALoaderManagerSaysSo) {
  content::BootGame();
  StepSeconds(3);
  auto* loader = framework::loader::LoaderManager::Instance();
  ASSERT_NE(loader, nullptr);
  // Removes the loader from a game that is already running. A frame is stepped before the check,
  // so the test does not depend on the removal being immediate.
  platform::Destroy(&loader->sceneObject());
  Step();
  ASSERT_EQ(framework::loader::LoaderManager::Instance(), nullptr);

  auto chain = framework::app::FrameworkSequence::Create();
  // Only the load step and its follower are needed, because the message is expected after one
  // frame.
  chain->Next(std::make_unique<game::flow::GameLoadHandler>(true)).Next(std::make_unique<game::flow::LevelLoadedHandler>());
  chain->Start();
  Step();
  EXPECT_TRUE(log().Contains("[Framework] No LoaderManager in any scene: the level cannot be loaded"));
}
