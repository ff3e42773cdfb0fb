// The start scene's menu manager and screen transitioner, and how they cover level changes.
#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "framework/app/FrameworkSequence.h"
#include "framework/app/SceneLoadingScreen.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Transition.h"
#include "framework/menus/Transitioner.h"
#include "game/core/ServiceInitHandler.h"
#include "game/flow/Handlers.h"
#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

namespace {

using framework::app::SceneLoadingScreen;
using framework::menus::MenuManager;
using framework::menus::Transitioner;

// The tests share one route: boot, step with PlayUntilReady until the loading screen has gone,
// then touch to start play.
class GameContentTest : public testkit::EngineTest {
protected:
  static bool LoadingShown() {
    SceneLoadingScreen* screen = SceneLoadingScreen::Instance();
    return screen && screen->sceneObject().ActiveInHierarchy();
  }
  // A missing transitioner, a missing fader and an inactive fader all count as 0, so a result of 1
  // means a cover that is both active and fully opaque.
  static float Cover() {
    Transitioner* t = Transitioner::Instance();
    return t && t->Fader() && t->Fader()->sceneObject().ActiveInHierarchy() ? t->Fader()->AlphaGroup()->Alpha() : 0;
  }
  // Steps frame by frame; fails the test when the loading screen goes away while the screen is
  // not fully covered.
  void PlayUntilReady(double seconds) {
    // Sampled before the first step, so a loading screen that goes away in the very first frame is
    // still noticed.
    bool wasLoading = LoadingShown();
    // At 60 steps a second, 3 seconds come to 180 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Step();
      const bool loading = LoadingShown();
      if (wasLoading && !loading) {
        // The frame drawn after this step shows the cover, not the switch.
        EXPECT_EQ(Cover(), 1) << "the loading screen went away uncovered at frame " << frame;
        revealed = true;
      }
      wasLoading = loading;
    }
  }
  // The touch is held for two frames before it is released, and one more frame lets the release be
  // handled.
  void Touch() {
    platform::Input::InjectDown(0, {270, 900});
    Step(2);
    platform::Input::InjectUp(0);
    Step();
  }

  // Set by PlayUntilReady and never cleared there. Without it a loading screen that never went
  // away would pass the cover check unseen.
  bool revealed = false;
};

TEST_F(GameContentTest, TheStartSceneHoldsTheMenuManagerAndTheTransitioner) {
  content::BootGame();
  MenuManager* manager = MenuManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_NE(manager->DefaultTransitionIn(), nullptr);
  EXPECT_NE(manager->DefaultTransitionOut(), nullptr);
  ASSERT_NE(Transitioner::Instance(), nullptr);
  Step();
  // Checked after a single step, before the loading screen is expected to go.
  EXPECT_EQ(Cover(), 1) << "the game starts covered";
  PlayUntilReady(3);
  EXPECT_TRUE(revealed);
  EXPECT_EQ(Cover(), 0);
  EXPECT_FALSE(Transitioner::Instance()->IsClosed());
  Touch();
  EXPECT_TRUE(log().Contains("Start playing"));
  ExpectNoErrors();
}

TEST_F(GameContentTest, AReloadIsCoveredByTheTransitioner) {
  content::BootGame();
  PlayUntilReady(3);
  Touch();
  ASSERT_TRUE(log().Contains("Start playing"));
  int closes = 0;
  // Added after the first start has finished, so the count of 1 below belongs to the reload alone.
  Transitioner::Instance()->OnClosed.AddListener([&] { ++closes; });
  // The first touch has already logged "Start playing"; without the clear, the last check would
  // pass on that old message.
  log().Clear();

  auto chain = framework::app::FrameworkSequence::Create();
  chain->Next(std::make_unique<game::core::ServiceInitHandler>())
      .Next(std::make_unique<game::flow::GameLoadHandler>(true))
      .Next(std::make_unique<game::flow::LevelLoadedHandler>())
      .Next(std::make_unique<game::flow::ReadyToPlayHandler>())
      .Next(std::make_unique<game::flow::StartPlayingHandler>());
  chain->Start();
  // Still true from the first start, so it has to be reset before the reload is played.
  revealed = false;
  PlayUntilReady(3);
  EXPECT_TRUE(revealed);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(log().Contains("Transition open"));
  EXPECT_EQ(Cover(), 0);
  Touch();
  EXPECT_TRUE(log().Contains("Start playing"));
}

}  // namespace
