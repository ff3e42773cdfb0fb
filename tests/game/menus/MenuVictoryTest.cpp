// The buttons of the end screens and of the test screen: each press starts one level reload
// chain, and a screen's button does nothing once it has been used.
#include "game/menus/MenuVictory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/menus/MenuButton.h"
#include "game/core/ServiceTemplates.h"
#include "game/menus/MenuDefeat.h"
#include "game/menus/MenuStart.h"
#include "game/menus/TestMenu.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;

namespace {

class GameScreenButtonsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::core::RegisterServiceTemplates();  // the end screens' chains begin with the services
  }
  // A screen of type T with a button, created inactive as the menu manager does.
  template <class T>
  T& MakeScreen(platform::Button*& button) {
    platform::SceneObject& object = Create("Screen");
    object.SetActive(false);
    auto& screen = object.AddComponent<T>();
    button = &object.CreateChild("Button").AddComponent<platform::Button>();
    return screen;
  }
  // Reload chains started so far: each begins by loading the level.
  int Reloads() const {
    const auto& messages = log().Messages();
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [](const auto& m) { return m.second == "Game Load"; }));
  }

  template <class T>
  void OnePressOneReload() {
    platform::Button* button = nullptr;
    T& screen = MakeScreen<T>(button);
    screen._button.Reset(button);
    screen.Show();
    Step();
    ASSERT_EQ(screen.State(), framework::menus::Menu::States::Shown);
    button->onClick.Invoke();
    Step();
    EXPECT_EQ(Reloads(), 1);
    EXPECT_TRUE(screen.IsDisplayed()) << "the reload's transition hides it, not the screen itself";
    button->onClick.Invoke();
    button->onClick.Invoke();
    Step();
    EXPECT_EQ(Reloads(), 1) << "no listener is left after the first press";

    // The next level's end: shown again, pressed again.
    screen.HideImmediately();
    screen.Show();
    button->onClick.Invoke();
    EXPECT_EQ(Reloads(), 2);
  }
};

}  // namespace

TEST_F(GameScreenButtonsTest, OnePressOfTheVictoryButtonStartsExactlyOneReload) {
  OnePressOneReload<Menus::MenuVictory>();
}

TEST_F(GameScreenButtonsTest, OnePressOfTheDefeatButtonStartsExactlyOneReload) {
  OnePressOneReload<Menus::MenuDefeat>();
}

TEST_F(GameScreenButtonsTest, TheVictoryScreenEnablesItsButtonWhenShownAndTheDefeatScreenLeavesItAlone) {
  platform::Button* victoryButton = nullptr;
  auto& victory = MakeScreen<Menus::MenuVictory>(victoryButton);
  victory._button.Reset(victoryButton);
  victoryButton->SetInteractable(false);
  victory.Show();
  EXPECT_TRUE(victoryButton->Interactable());

  platform::Button* defeatButton = nullptr;
  auto& defeat = MakeScreen<Menus::MenuDefeat>(defeatButton);
  defeat._button.Reset(defeatButton);
  defeatButton->SetInteractable(false);
  defeat.Show();
  EXPECT_FALSE(defeatButton->Interactable());
}

TEST_F(GameScreenButtonsTest, TheStartScreenHidesOnItsButtonWithoutReloading) {
  platform::Button* button = nullptr;
  auto& start = MakeScreen<Menus::MenuStart>(button);
  start._button.Reset(button);
  start.Show();
  button->onClick.Invoke();
  EXPECT_TRUE(start.IsHiddenOrAlmost());
  EXPECT_EQ(Reloads(), 0);
  EXPECT_EQ(Menus::MenuStart::Instance(), &start);
}

TEST_F(GameScreenButtonsTest, TheTestScreensReloadButtonReloadsTheLevelOnceAndHidesTheScreen) {
  platform::Button* button = nullptr;
  auto& test = MakeScreen<Menus::TestMenu>(button);
  auto& reload = button->sceneObject().AddComponent<framework::menus::MenuButton>();
  test._reloadButton.Reset(&reload);
  test.Show();
  Step();
  button->onClick.Invoke();
  Step();
  EXPECT_EQ(Reloads(), 1);
  EXPECT_TRUE(test.IsHiddenOrAlmost());
  button->onClick.Invoke();
  EXPECT_EQ(Reloads(), 1) << "hidden, it no longer listens";

  // Shown at the next level start (twice over, as the start-up step may do): one reload per press.
  test.Show();
  test.HideImmediately();
  test.Show();
  Step();
  button->onClick.Invoke();
  Step();
  EXPECT_EQ(Reloads(), 2);
}
