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

// Reloads are observed through the log, so these tests need no loaded level: a press counts once
// the chain writes its first message.
class GameScreenButtonsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::core::RegisterServiceTemplates();  // the end screens' chains begin with the services
  }
  // A screen of type T with a button, created inactive as the menu manager does.
  template <class T>
  T& MakeScreen(platform::Button*& button) {
    // The button is handed back unwired because screens keep it in different fields; the caller
    // assigns it before Show, which is when the screen starts to listen.
    platform::SceneObject& object = Create("Screen");
    object.SetActive(false);
    auto& screen = object.AddComponent<T>();
    button = &object.CreateChild("Button").AddComponent<platform::Button>();
    return screen;
  }
  // Reload chains started so far: each begins by loading the level.
  int Reloads() const {
    const auto& messages = log().Messages();
    // The match is on the whole message, and the total runs from the start of the log, so later
    // checks in a test expect a growing number.
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [](const auto& m) { return m.second == "Game Load"; }));
  }

  // T needs a _button field as well as the menu interface, which the victory and defeat screens
  // share.
  template <class T>
  void OnePressOneReload() {
    platform::Button* button = nullptr;
    T& screen = MakeScreen<T>(button);
    screen._button.Reset(button);
    screen.Show();
    Step();
    ASSERT_EQ(screen.State(), framework::menus::Menu::States::Shown);
    // The listener must be dropped by the press itself. The screen stays displayed until the
    // transition hides it, so the player could press again in between.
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
    // Showing again must add the listener back exactly once: a total of 2 means one new reload,
    // while a leftover listener would give 3.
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
  // Switched off first, so the check shows whether Show itself changes the button.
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
  // This screen listens through a MenuButton placed on the same object as the plain button, so
  // invoking the button's onClick is enough to reach it.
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
  // The second Show must not leave two listeners behind, or the press below would bring the total
  // to 3.
  test.Show();
  Step();
  button->onClick.Invoke();
  Step();
  EXPECT_EQ(Reloads(), 2);
}

// The victory screen's rewarded video: the offer follows the simulated network's availability, a
// view watched to its end pays the bonus once, anything else pays nothing.
#include "framework/app/SingletonBootstrap.h"
#include "framework/publisher/RewardedVideoButton.h"
#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "platform/backends/Backends.h"
#include "platform/backends/SimulatedMediation.h"
#include "platform/core/Engine.h"

namespace {

// Raises a rewarded button's success as a late answer of the ad network would (the signal is the
// button's own, reached through a pointer to its member as a derived class may form it).
struct LateAnswer : framework::publisher::RewardedVideoButton {
  static void Success(framework::publisher::RewardedVideoButton& button) {
    (button.*(&LateAnswer::_onRvSuccess)).Raise();
  }
};

// Runs the victory screen against a simulated ad network and a real save record. Network is called
// before the screen is shown, MakeScreen wires the offer, and stepping time loads and plays the
// videos.
class VictoryRewardedVideoTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::core::RegisterServiceTemplates();
    // The templates have to be registered first, since the services are created from them here;
    // the save record is available only afterwards.
    framework::app::SingletonBootstrap::BeforeFirstScene();
    ASSERT_NE(Record(), nullptr);
    Record()->Money = 1000;
    // Saving the 1000 gives the file a known amount, so a later read shows whether a payment was
    // written.
    Record()->SaveInEditor();
    // The event carries the amount added, not the new total: a bonus of 50 is recorded as 50.
    game::core::LevelEvents::onUpdateMoney.Subscribe(this, [this](int32_t amount) { moneyEvents.push_back(amount); });
  }
  void TearDown() override {
    // The handler captures this fixture and must not outlive it.
    game::core::LevelEvents::onUpdateMoney.Clear();
    EngineTest::TearDown();
  }
  static game::core::PlayerSave* Record() { return game::core::SaveMaster::PlayerSave(); }

  // The network: a video ready 2 s after start and 2 s after each view, 3 s long.
  platform::SimulatedMediation& Network(bool watchedToEnd = true) {
    platform::SimulatedAdNetworkSettings s;
    s.rewardedLoadSeconds = 2;
    s.rewardedSeconds = 3;
    s.rewardedWatchedToEnd = watchedToEnd;
    auto sim = std::make_unique<platform::SimulatedMediation>(s);
    // The reference is taken before ownership moves to Backends. It is usable only while this
    // network stays installed, so a test that installs another must take the new one.
    platform::SimulatedMediation& ref = *sim;
    platform::Backends::SetMediation(std::move(sim));
    return ref;
  }

  // The screen as the game builds it: Next, and the offer with its ready and fetching objects.
  void MakeScreen() {
    platform::SceneObject& object = Create("Victory");
    object.SetActive(false);
    victory = &object.AddComponent<Menus::MenuVictory>();
    next = &object.CreateChild("Next").AddComponent<platform::Button>();
    victory->_button.Reset(next);
    platform::SceneObject& offer = object.CreateChild("Rewarded");
    button = &offer.AddComponent<platform::Button>();
    rewarded = &offer.AddComponent<framework::publisher::RewardedVideoButton>();
    rewarded->_readyObject.Reset(&offer.CreateChild("Ready"));
    rewarded->_fetchingObject.Reset(&offer.CreateChild("Fetching"));
    victory->_rewardedButton.Reset(rewarded);
    victory->_rewardedBonus = 50;
  }
  bool Offered() const { return rewarded->sceneObject().ActiveSelf(); }
  // Ready and Fetching each require the flag, the button and both objects to agree. They are not
  // simple opposites: a half-updated offer is neither, and fails whichever check is made.
  bool Ready() const {
    return rewarded->IsReady() && button->Interactable() && rewarded->_readyObject->ActiveSelf() &&
           !rewarded->_fetchingObject->ActiveSelf();
  }
  bool Fetching() const {
    return !rewarded->IsReady() && !button->Interactable() && !rewarded->_readyObject->ActiveSelf() &&
           rewarded->_fetchingObject->ActiveSelf();
  }
  bool Playing() const { return platform::Backends::GetMediation().CurrentAd() != nullptr; }
  int Reloads() const {
    const auto& messages = log().Messages();
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [](const auto& m) { return m.second == "Game Load"; }));
  }
  // Money read back from the record's file.
  static int32_t SavedMoney() {
    const int32_t inMemory = Record()->Money;
    // -1 is put in first so that a load which changes nothing cannot pass for a correct one. The
    // amount in memory is put back afterwards, so checking the file does not alter the running
    // total.
    Record()->Money = -1;
    Record()->LoadInEditor();
    const int32_t saved = Record()->Money;
    Record()->Money = inMemory;
    return saved;
  }

  Menus::MenuVictory* victory = nullptr;
  platform::Button* next = nullptr;
  platform::Button* button = nullptr;
  framework::publisher::RewardedVideoButton* rewarded = nullptr;
  std::vector<int32_t> moneyEvents;
};

}  // namespace

TEST_F(VictoryRewardedVideoTest, TheOfferIsGreyedUntilTheNetworkHasAVideoAndPlaysItWhenPressed) {
  Network();
  MakeScreen();
  victory->Show();
  Step();
  EXPECT_TRUE(Fetching()) << "no video loaded yet";
  // Still short of the 2 s the network needs; the next 1.5 s goes past it and leaves time for the
  // offer to notice.
  StepSeconds(1.5);
  EXPECT_TRUE(Fetching());
  StepSeconds(1.5);  // loaded at 2 s, seen at the next check
  EXPECT_TRUE(Ready());

  button->onClick.Invoke();
  ASSERT_TRUE(Playing());
  EXPECT_EQ(platform::Backends::GetMediation().CurrentAd()->kind, platform::AdKind::Rewarded);
  EXPECT_FALSE(button->Interactable()) << "not pressable while the video plays";
  // Invoke is called directly even though the button is not interactable, so the offer itself has
  // to cope with a press during the video.
  button->onClick.Invoke();
  EXPECT_TRUE(moneyEvents.empty()) << "nothing is paid before the view ends";
}

TEST_F(VictoryRewardedVideoTest, AWatchedVideoPaysTheBonusOnceAndTheOfferGoesUntilTheNextVictory) {
  Network();
  MakeScreen();
  victory->Show();
  StepSeconds(3);
  ASSERT_TRUE(Ready());
  button->onClick.Invoke();
  StepSeconds(3.5);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Record()->Money, 1050);
  EXPECT_EQ(SavedMoney(), 1050);
  EXPECT_EQ(moneyEvents, std::vector<int32_t>{50});
  EXPECT_TRUE(victory->RewardedBonusPaid());
  EXPECT_FALSE(Offered()) << "hidden for the rest of the screen";

  // Nothing brings a second payment on this screen: not the hidden button, not a late success.
  StepSeconds(5);  // the network has the next video
  button->onClick.Invoke();
  EXPECT_FALSE(Playing());
  LateAnswer::Success(*rewarded);
  EXPECT_EQ(Record()->Money, 1050);
  EXPECT_EQ(moneyEvents.size(), 1u);

  // Next still reloads once.
  next->onClick.Invoke();
  EXPECT_EQ(Reloads(), 1);

  // The next victory offers the video again.
  victory->HideImmediately();
  victory->Show();
  Step();
  EXPECT_TRUE(Offered());
  EXPECT_TRUE(Ready());
  button->onClick.Invoke();
  StepSeconds(3.5);
  EXPECT_EQ(Record()->Money, 1100);
}

TEST_F(VictoryRewardedVideoTest, TheBonusSaturatesAtTheLargestAmount) {
  Network();
  MakeScreen();
  // Only 10 short of the limit, so adding 50 would overflow by 40. Signed overflow is undefined in
  // C++, so the sum has to be capped before it is stored.
  Record()->Money = INT32_MAX - 10;
  victory->Show();
  StepSeconds(3);
  button->onClick.Invoke();
  StepSeconds(3.5);
  EXPECT_EQ(Record()->Money, INT32_MAX);
  EXPECT_EQ(SavedMoney(), INT32_MAX);
}

TEST_F(VictoryRewardedVideoTest, AViewCutShortOrNotWatchedToTheEndPaysNothingAndTheOfferStays) {
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "not watched to the end");
    // In the skipped case the network would report a full view, so only the skip can prevent the
    // payment. In the other case the video runs its 3 s but is reported as not watched.
    platform::SimulatedMediation& network = Network(/*watchedToEnd=*/skip);
    MakeScreen();
    victory->Show();
    StepSeconds(3);
    ASSERT_TRUE(Ready());
    button->onClick.Invoke();
    ASSERT_TRUE(Playing());
    if (skip) {
      StepSeconds(1);
      EXPECT_TRUE(network.Skip());
    } else {
      StepSeconds(3.5);
    }
    Step();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Record()->Money, 1000);
    EXPECT_EQ(SavedMoney(), 1000);
    EXPECT_TRUE(moneyEvents.empty());
    EXPECT_FALSE(victory->RewardedBonusPaid());
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(Fetching()) << "waits for the network's next video";
    StepSeconds(3);
    EXPECT_TRUE(Ready()) << "and may be tried again";
    // The next round builds its own screen and network, so the old screen is removed and a frame
    // stepped before it starts. Money needs no reset, as neither round pays.
    platform::Destroy(&victory->sceneObject());
    Step();
  }
}

TEST_F(VictoryRewardedVideoTest, WithoutAVideoEverThePressDoesNothingAndNextStillWorks) {
  platform::SimulatedAdNetworkSettings s;
  s.rewardedEnabled = false;
  platform::Backends::SetMediation(std::make_unique<platform::SimulatedMediation>(s));
  MakeScreen();
  victory->Show();
  // Five times the usual 2 s load, to show that the offer does not become ready merely because
  // time passes.
  StepSeconds(10);
  EXPECT_TRUE(Fetching());
  button->onClick.Invoke();
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Record()->Money, 1000);
  next->onClick.Invoke();
  Step();
  EXPECT_EQ(Reloads(), 1);
}

TEST_F(VictoryRewardedVideoTest, AVideoWatchedToItsEndPaysEvenWhenNextLeftTheScreenMeanwhile) {
  Network();
  MakeScreen();
  victory->Show();
  StepSeconds(3);
  button->onClick.Invoke();
  ASSERT_TRUE(Playing());
  // Next starts the reload while the video is still running, and the screen is then hidden. The
  // payment must not depend on the screen being shown when the view ends, and it must not start a
  // second reload.
  next->onClick.Invoke();
  victory->HideImmediately();  // as the reload's transition does
  StepSeconds(3.5);
  EXPECT_EQ(Record()->Money, 1050);
  EXPECT_EQ(moneyEvents, std::vector<int32_t>{50});
  EXPECT_EQ(Reloads(), 1);
}
