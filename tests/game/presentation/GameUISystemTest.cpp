/*
 * Tests the in-level HUD by raising game events and button clicks, then reading back the labels,
 * life bar, end screens, save record, haptics and time scale. The fixture first prepares services,
 * the save record and two hidden end screens, then builds the HUD and runs one frame so that it
 * initialises from that state. The event channels are global and outlive any one HUD, so the last
 * two tests destroy the HUD and check what it leaves behind. Delayed screens are checked by
 * stepping game time to just before and just after they are due.
 */
#include "game/presentation/GameUISystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/SingletonBootstrap.h"
#include "framework/menus/Menu.h"
#include "game/core/GridEvents.h"
#include "game/core/HapticService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceDI.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingHaptics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

using game::presentation::GameUISystem;
using platform::HapticPreset;
using platform::SceneObject;

namespace {

class EndScreen : public framework::menus::Menu {};

// A HUD with every designer reference set, two end screens to open, and a zombie to report kills of.
class GameUISystemTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    game::core::ServiceDI::get().RegisterSingle<game::core::IHapticService>(
        std::make_shared<game::core::HapticService>());
    framework::app::SingletonBootstrap::BeforeFirstScene();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a null
    // record.
    ASSERT_NE(Record(), nullptr);
    // Set before MakeHud, because the HUD's first label texts come from the record.
    Record()->Money = 999;
    Record()->LevelToLoad = 4;
    victory = &MakeScreen("Victory");
    defeat = &MakeScreen("Defeat");
    SceneObject& zombieObject = Create("Zombie");
    zombieObject.SetActive(false);  // only a reference to report kills with
    zombie = &zombieObject.AddComponent<game::enemy::EnemyLifeSystem>();
    MakeHud();
  }

  static game::core::PlayerSave* Record() { return game::core::SaveMaster::PlayerSave(); }
  static platform::RecordingHaptics& Haptics() { return *platform::Backends::RecordedHaptics(); }

  EndScreen& MakeScreen(const char* name) {
    SceneObject& object = Create(name);
    auto& screen = object.AddComponent<EndScreen>();
    object.SetActive(false);
    return screen;
  }
  platform::Text& AddText(SceneObject& parent, const char* name) {
    return parent.CreateChild(name).AddComponent<platform::Text>();
  }

  // A new level's HUD; it initialises on its first frame.
  void MakeHud() {
    hudObject = &Create("GameUI");
    hud = &hudObject->AddComponent<GameUISystem>();
    // The references have to be in place before the Step() below, the frame in which the HUD
    // initialises.
    hud->_menuVictory.Reset(victory);
    hud->_menuDefeat.Reset(defeat);
    level = &AddText(*hudObject, "Level");
    money = &AddText(*hudObject, "Money");
    hud->_levelNumberTxt.Reset(level);
    hud->_currentMoneyTxt.Reset(money);
    life = &hudObject->CreateChild("Life").AddComponent<platform::Image>();
    life->SetColor(kGreen);
    life->SetFillAmount(1);
    hud->_playerLifeImage.Reset(life);
    hud->_lowLifeColor = kRed;
    pauseMenu = &hudObject->CreateChild("PauseMenu");
    pauseMenu->SetActive(false);
    hud->_pauseMenu.Reset(pauseMenu);
    pause = &hudObject->CreateChild("Pause").AddComponent<platform::Button>();
    resume = &pauseMenu->CreateChild("Continue").AddComponent<platform::Button>();
    hud->_pauseButton.Reset(pause);
    hud->_continueButton.Reset(resume);
    // Naming std::pair in the first entry fixes the element type for the braced entries after it.
    // The child names are the keys Summary() looks up.
    for (auto [ref, name] : {std::pair{&hud->_waveCountWinTxt, "WinWaves"}, {&hud->_zombieCountWinTxt, "WinZombies"},
                             {&hud->_moneyCountWinTxt, "WinMoney"}, {&hud->_waveCountDefeatTxt, "DefeatWaves"},
                             {&hud->_zombieCountDefeatTxt, "DefeatZombies"},
                             {&hud->_moneyCountDefeatTxt, "DefeatMoney"}})
      ref->Reset(&AddText(*hudObject, name));
    Step();
  }
  // Takes one of the child names given in MakeHud; any other name would be dereferenced unchecked.
  std::string Summary(const char* name) const {
    return hudObject->Find(name)->GetComponent<platform::Text>()->GetText();
  }
  // A kill reaches the HUD as two separate events: the first feeds the zombie count, the second
  // the prize money.
  void Kill(int prize) {
    game::core::WaveEvents::onKillEnemy.Raise(*zombie);
    game::core::WaveEvents::onGetPrizeFromEnemy.Raise(prize);
  }

  static constexpr platform::Color kGreen{0, 1, 0, 1};
  static constexpr platform::Color kRed{1, 0, 0, 1};

  EndScreen* victory = nullptr;
  EndScreen* defeat = nullptr;
  game::enemy::EnemyLifeSystem* zombie = nullptr;
  // The pointers from here down lead into the HUD's own object tree. They go stale once that tree
  // is destroyed, until MakeHud sets them again; the end screens are separate objects and stay
  // usable.
  SceneObject* hudObject = nullptr;
  GameUISystem* hud = nullptr;
  platform::Text* level = nullptr;
  platform::Text* money = nullptr;
  platform::Image* life = nullptr;
  SceneObject* pauseMenu = nullptr;
  platform::Button* pause = nullptr;
  platform::Button* resume = nullptr;
};

// Handlers on every game event channel the HUD listens to.
int HudChannelHandlers() {
  using namespace game::core;
  // Sums ten channels whoever subscribed, so one live HUD gives 10 and none gives 0.
  return LevelEvents::onLevelWin.SubscriberCount() + LevelEvents::onLevelDefeat.SubscriberCount() +
         LevelEvents::onUpdateMoney.SubscriberCount() + GridEvents::onCreateNewItem.SubscriberCount() +
         WaveEvents::onKillEnemy.SubscriberCount() + WaveEvents::onUpdateWave.SubscriberCount() +
         WaveEvents::onGetTargetWaveCount.SubscriberCount() + WaveEvents::onGetPrizeFromEnemy.SubscriberCount() +
         PlayerEvents::onSetPlayerLife.SubscriberCount() + PlayerEvents::onUpdatePlayerLife.SubscriberCount();
}

}  // namespace

TEST_F(GameUISystemTest, TheLabelsShowTheLevelAndTheMoneyOfTheRecord) {
  // LevelToLoad counts from zero, so the 4 set in SetUp reads as level 5.
  EXPECT_EQ(level->GetText(), "Level 5");
  EXPECT_EQ(money->GetText(), "999");
  EXPECT_EQ(hud->startMoneyCount(), 999);

  struct Case {
    int32_t money;
    const char* shown;
  };
  // Thousands are cut, not rounded: 1999 shows as 1K and 25400 as 25K.
  for (const Case& c : {Case{0, "0"}, {999, "999"}, {1000, "1K"}, {1999, "1K"}, {25400, "25K"}}) {
    EXPECT_EQ(GameUISystem::FormatMoney(c.money), c.shown) << c.money;
    Record()->Money = c.money;
    // The raised amount must not reach the label, which shows the record's money: with 0 on record
    // it reads "0", not "10".
    game::core::LevelEvents::onUpdateMoney.Raise(10);
    EXPECT_EQ(money->GetText(), c.shown) << "a prize, money " << c.money;
  }
  Record()->Money = 990;
  game::core::GridEvents::onCreateNewItem.Raise(game::core::ITEM_TYPE::AMMO);
  EXPECT_EQ(money->GetText(), "990") << "a purchase";
}

TEST_F(GameUISystemTest, AWonLevelOfThreeWavesSumsUpEveryWaveTheKillsAndTheirMoney) {
  // Starts at the opposite of the expected value, so the win itself has to write the 1.
  Record()->NeedToResetEquipmentProgress = 0;
  game::core::WaveEvents::onGetTargetWaveCount.Raise(3);
  Kill(10);
  game::core::WaveEvents::onUpdateWave.Raise();
  Kill(15);
  game::core::WaveEvents::onUpdateWave.Raise();
  // Two wave updates bring the count to 2 and the win adds the wave just finished, giving 3/3. The
  // prize starts at 1, so the money is 1 + 10 + 15 = 26.
  game::core::LevelEvents::onLevelWin.Raise();

  EXPECT_EQ(Summary("WinWaves"), "Wave 3/3");
  EXPECT_EQ(Summary("WinZombies"), "x2");
  EXPECT_EQ(Summary("WinMoney"), "26$");
  EXPECT_EQ(Summary("DefeatWaves"), "") << "only the victory summary";
  EXPECT_EQ(Record()->NeedToResetEquipmentProgress, 1);
  EXPECT_EQ(Haptics().Played(), std::vector<int>{static_cast<int>(HapticPreset::Success)});

  // The victory screen is due two seconds after the win; 1.9 and then 2.1 seconds bracket that
  // moment. The soft impact comes with the screen, after the success haptic played at the win.
  StepSeconds(1.9);
  EXPECT_FALSE(victory->IsDisplayed());
  StepSeconds(0.2);
  EXPECT_TRUE(victory->IsDisplayed());
  EXPECT_FALSE(defeat->IsDisplayed());
  EXPECT_EQ(Haptics().Played(), (std::vector<int>{static_cast<int>(HapticPreset::Success),
                                                  static_cast<int>(HapticPreset::SoftImpact)}));
}

TEST_F(GameUISystemTest, ADefeatInTheFirstWaveReadsWaveZeroAndKeepsTheEquipment) {
  Record()->NeedToResetEquipmentProgress = 1;
  game::core::WaveEvents::onGetTargetWaveCount.Raise(3);
  // Unlike a win, a defeat does not count the wave in progress, hence 0/3. The 1$ is the prize's
  // starting value.
  game::core::LevelEvents::onLevelDefeat.Raise();

  EXPECT_EQ(Summary("DefeatWaves"), "Wave 0/3");
  EXPECT_EQ(Summary("DefeatZombies"), "x0");
  EXPECT_EQ(Summary("DefeatMoney"), "1$");
  EXPECT_EQ(Record()->NeedToResetEquipmentProgress, 0);
  EXPECT_EQ(Haptics().Played(), std::vector<int>{static_cast<int>(HapticPreset::Failure)});

  // The defeat screen is due after one second, half the victory delay.
  StepSeconds(0.9);
  EXPECT_FALSE(defeat->IsDisplayed());
  StepSeconds(0.2);
  EXPECT_TRUE(defeat->IsDisplayed());
  EXPECT_FALSE(victory->IsDisplayed());
  EXPECT_EQ(Haptics().Count(HapticPreset::SoftImpact), 1);
}

TEST_F(GameUISystemTest, TheLifeBarFallsByEachBlowAndTurnsToTheLowLifeColourAtThreeTenths) {
  // This event sets the full life; each update event then carries the damage of one blow, not the
  // life left.
  game::core::PlayerEvents::onSetPlayerLife.Raise(100);
  game::core::PlayerEvents::onUpdatePlayerLife.Raise(10);
  game::core::PlayerEvents::onUpdatePlayerLife.Raise(10);
  EXPECT_NEAR(life->FillAmount(), 0.8f, 1e-5f);
  EXPECT_EQ(life->GetColor(), kGreen);
  for (int blow = 0; blow < 4; ++blow) game::core::PlayerEvents::onUpdatePlayerLife.Raise(10);
  EXPECT_NEAR(life->FillAmount(), 0.4f, 1e-5f);
  EXPECT_EQ(life->GetColor(), kGreen);
  // The seventh blow leaves 30 of 100. Exactly three tenths already counts as low, while 0.4 above
  // was still green.
  game::core::PlayerEvents::onUpdatePlayerLife.Raise(10);
  EXPECT_NEAR(life->FillAmount(), 0.3f, 1e-5f);
  EXPECT_EQ(life->GetColor(), kRed);
}

TEST_F(GameUISystemTest, PauseStopsGameTimeWhileTheUiStillRunsAndContinueRestartsIt) {
  // A piece of UI running on real time, as the screens' animations do.
  float realTimeSeen = 0;
  // The counter is passed as a parameter, not captured: the lambda object dies at the end of this
  // statement while the coroutine lives on, and captures would die with it.
  hud->StartRoutine([](float& seen) -> platform::Routine {
    for (;;) {
      seen += platform::Time::UnscaledDeltaTime();
      co_await platform::NextFrame{};
    }
  }(realTimeSeen));

  pause->onClick.Invoke();
  EXPECT_TRUE(pauseMenu->ActiveSelf());
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  const float gameTime = platform::Time::time();
  realTimeSeen = 0;
  StepSeconds(1);
  EXPECT_EQ(platform::Time::time(), gameTime);
  EXPECT_NEAR(realTimeSeen, 1, 0.05f);

  // The end screens wait on game time: a defeat while paused opens nothing until play resumes.
  game::core::LevelEvents::onLevelDefeat.Raise();
  // Twice the defeat delay, so a screen waiting on real time would have opened by now.
  StepSeconds(2);
  EXPECT_FALSE(defeat->IsDisplayed());

  resume->onClick.Invoke();
  EXPECT_FALSE(pauseMenu->ActiveSelf());
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  // None of the one-second delay ran during the pause, so it has to pass in full here.
  StepSeconds(1.1);
  EXPECT_TRUE(defeat->IsDisplayed());
}

TEST_F(GameUISystemTest, AfterALevelReloadOnlyTheNewHudListensAndEachPurchaseRefreshesItsLabelOnce) {
  const int oneHud = HudChannelHandlers();
  EXPECT_EQ(oneHud, 10);
  // Leaves a victory screen pending, which would open two seconds later if the HUD survived.
  game::core::LevelEvents::onLevelWin.Raise();

  // The level unloads (its pending victory screen with it) and the next one loads.
  platform::Destroy(hudObject);
  Step();
  EXPECT_EQ(HudChannelHandlers(), 0);
  // Longer than the two-second victory delay.
  StepSeconds(2.5);
  EXPECT_FALSE(victory->IsDisplayed()) << "the destroyed HUD opens nothing";

  Record()->LevelToLoad = 5;
  Record()->Money = 40;
  MakeHud();
  EXPECT_EQ(HudChannelHandlers(), oneHud);
  EXPECT_EQ(game::core::GridEvents::onCreateNewItem.SubscriberCount(hud), 1);
  EXPECT_EQ(level->GetText(), "Level 6");
  // The counters belong to each HUD, so the new one starts again from 0 waves and a prize of 1.
  EXPECT_EQ(hud->waveCount(), 0);
  EXPECT_EQ(hud->moneyPrize(), 1);
  // Differs from the 40 the label was built with, so "30" can only come from the purchase event.
  Record()->Money = 30;
  game::core::GridEvents::onCreateNewItem.Raise(game::core::ITEM_TYPE::WEAPON);
  EXPECT_EQ(money->GetText(), "30");
}

TEST_F(GameUISystemTest, ALevelUnloadedWhilePausedLeavesTheGameRunning) {
  pause->onClick.Invoke();
  ASSERT_EQ(platform::Time::TimeScale(), 0);
  // The pause button set the scale to 0, so the HUD has to restore it as it goes, or the next
  // level would start frozen.
  platform::Destroy(hudObject);
  Step();
  EXPECT_EQ(platform::Time::TimeScale(), 1);

  // A HUD that never paused leaves the time scale to whoever set it.
  MakeHud();
  // Neither 0 nor 1, so a HUD that reset the scale without having paused would show up here.
  platform::Time::SetTimeScale(0.5f);
  platform::Destroy(hudObject);
  Step();
  EXPECT_EQ(platform::Time::TimeScale(), 0.5f);
}
