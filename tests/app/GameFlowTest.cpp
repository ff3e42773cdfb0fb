// Whole headless runs of the game across the ends of levels, through the executable's code: the
// screens' buttons are pressed by touches at the points where they are drawn, a retry keeps the
// gunner's equipment and a win resets it, every reload leaves the game's event channels as the
// first load did, and a second run on the same data folder resumes where the first one stopped.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameBot.h"
#include "app/GameInstaller.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuManager.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/menus/MenuCurrencyInfo.h"
#include "game/menus/MenuDefeat.h"
#include "game/menus/MenuVictory.h"
#include "game/menus/TestMenu.h"
#include "game/presentation/GameUISystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;
using game::presentation::GameUISystem;
using platform::Vec2;

namespace {

// Handlers on every game event channel, by name.
std::map<std::string, int> ChannelHandlers() {
  using namespace game::core;
  // Keyed by channel name so two level starts can be compared as whole maps: a handler left behind
  // by a reload shows as one channel's count being higher, and the failure output names it.
  return {
      {"GridEvents.onCreateNewItem", GridEvents::onCreateNewItem.SubscriberCount()},
      {"GridEvents.onShakeGrid", GridEvents::onShakeGrid.SubscriberCount()},
      {"LevelEvents.onLevelWin", LevelEvents::onLevelWin.SubscriberCount()},
      {"LevelEvents.onLevelDefeat", LevelEvents::onLevelDefeat.SubscriberCount()},
      {"LevelEvents.onUpdateMoney", LevelEvents::onUpdateMoney.SubscriberCount()},
      {"PlayerEvents.onAttackPlayer", PlayerEvents::onAttackPlayer.SubscriberCount()},
      {"PlayerEvents.onNewGunSkin", PlayerEvents::onNewGunSkin.SubscriberCount()},
      {"PlayerEvents.onNewBulletSkin", PlayerEvents::onNewBulletSkin.SubscriberCount()},
      {"PlayerEvents.onNewMagazine", PlayerEvents::onNewMagazine.SubscriberCount()},
      {"PlayerEvents.onSetPlayerLife", PlayerEvents::onSetPlayerLife.SubscriberCount()},
      {"PlayerEvents.onUpdatePlayerLife", PlayerEvents::onUpdatePlayerLife.SubscriberCount()},
      {"WaveEvents.onCheckWaveState", WaveEvents::onCheckWaveState.SubscriberCount()},
      {"WaveEvents.onKillEnemy", WaveEvents::onKillEnemy.SubscriberCount()},
      {"WaveEvents.onUpdateWave", WaveEvents::onUpdateWave.SubscriberCount()},
      {"WaveEvents.onGetTargetWaveCount", WaveEvents::onGetTargetWaveCount.SubscriberCount()},
      {"WaveEvents.onAddEnemy", WaveEvents::onAddEnemy.SubscriberCount()},
      {"WaveEvents.onGetPrizeFromEnemy", WaveEvents::onGetPrizeFromEnemy.SubscriberCount()},
      {"FXEvents.onMergeFX", FXEvents::onMergeFX.SubscriberCount()},
  };
}

// Walks the roots of each loaded scene with one shared vector and returns its first entry, so with
// several matches the earliest in scene order wins. Gives null when no engine is current or
// nothing matches, which callers treat as "not yet, look again next frame".
template <class T>
T* FindInScenes() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  std::vector<T*> found;
  for (int i = 0; i < engine->scenes().SceneCount(); ++i)
    if (platform::Scene* scene = engine->scenes().GetSceneAt(i))
      for (int r = 0; r < scene->RootCount(); ++r)
        if (platform::SceneObject* root = scene->GetRoot(r)) root->GetComponentsInChildren<T>(found);
  return found.empty() ? nullptr : found.front();
}

// The shown menu of type T, if any.
template <class T>
T* ShownMenu() {
  auto* manager = framework::menus::MenuManager::CurrentInstance();
  if (!manager) return nullptr;
  // The list mixes menu types, so the cast picks out T and skips the rest. A menu of the right
  // type in a state other than Shown is passed over too, which keeps a tap from going to a screen
  // that is not fully up.
  for (const platform::Ref<framework::menus::Menu>& entry : manager->MenusAsList())
    if (auto* menu = dynamic_cast<T*>(entry.Get()))
      if (menu->State() == framework::menus::Menu::States::Shown) return menu;
  return nullptr;
}

// The end screens' buttons, for the game's bot to press.
void EndScreenButtons(std::vector<platform::Button*>& out) {
  // Adds to `out` without clearing it, and adds nothing while neither end screen is shown, so
  // during play the bot gets no extra buttons from here.
  if (auto* victory = ShownMenu<Menus::MenuVictory>())
    if (platform::Button* button = victory->_button.Get()) out.push_back(button);
  if (auto* defeat = ShownMenu<Menus::MenuDefeat>())
    if (platform::Button* button = defeat->_button.Get()) out.push_back(button);
}

// What the test saw when a level became ready to play (its gunner had just been created).
struct LevelStart {
  int level = 0;  // as shown to the player
  // Levels the gunner really has, read from PlayerStats; they can differ from the save's, as after
  // a win.
  int weapon = 0, ammo = 0, magazine = 0;
  // Stays -1 when there was no save to read, which neither 0 nor 1 in the tests' checks can match.
  int needToReset = -1;
  int recordGunLevel = 0;  // the record's, which a win leaves until the next equip of a weapon
  std::map<std::string, int> handlers;
  std::string levelLabel, moneyLabel;
  int money = 0;
  // Scaled game time at the start, from which the reload test counts its three seconds.
  float gameTime = 0;
  float timeScale = 1;
};

// A player made of test code, fed before every frame: `watch` reads the game, taps go where the
// test says (a finger down, then up on the next frame), and the game's bot, when there is one,
// plays in between. It records every level start.
class Player final : public platform::InputFeeder {
public:
  // Runs on every frame, also while a tap is still being played out, so a watcher that taps checks
  // Tapping() first or it would queue the same tap again and again.
  std::function<void(Player&)> watch;
  std::unique_ptr<app::GameBot> bot;
  // Not owned: points at the fixture's vector, which outlives the run. When null, no level start
  // is noted and tapToStart has no effect either.
  std::vector<LevelStart>* starts = nullptr;
  // Taps the aiming surface when a level is ready, to start it.
  bool tapToStart = false;

  // Queues eight steps, and Feed plays one per frame: finger down, finger up, then six blanks.
  void Tap(Vec2 at) {
    _taps.push_back({true, at});
    _taps.push_back({false, at});
    // Blank steps, marked by a negative x, inject nothing. They keep Tapping() true for six more
    // frames and hold the bot back, so the game can react to the tap before anyone acts again.
    for (int i = 0; i < 6; ++i) _taps.push_back({false, {-1, -1}});
  }
  // Taps the centre of where the button is drawn.
  bool TapButton(const platform::Button* button) {
    // A missing button or one without a UiRect gives false and queues nothing, so callers can
    // count a press on the result and simply try again next frame.
    const auto* rect = button ? button->sceneObject().GetComponent<platform::UiRect>() : nullptr;
    if (!rect) return false;
    const platform::Rect r = rect->ScreenRect();
    // A button drawn at x 100 with width 80 is tapped at x 140; the rectangle is read at the
    // moment of the call, so the button's current place counts.
    Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    return true;
  }
  bool Tapping() const { return !_taps.empty(); }

  // One frame in fixed order: note a new level, let the test look, then play one queued step or
  // else let the bot act. The bot is skipped while steps are queued, so its touches do not mix
  // with a tap in progress.
  void Feed(double realTime) override {
    // NoteLevelStart() must stay the left operand: it records the start as a side effect, and
    // tests that leave tapToStart false still need that record.
    if (NoteLevelStart() && tapToStart) Tap({270, 900});
    if (watch) watch(*this);
    if (!_taps.empty()) {
      const Step step = _taps.front();
      _taps.pop_front();
      if (step.down) platform::Input::InjectDown(0, step.at);
      else if (step.at.x >= 0) platform::Input::InjectUp(0);
      return;
    }
    if (bot) bot->Feed(realTime);
  }

private:
  struct Step {
    bool down;
    Vec2 at;
  };
  // A level start is recognised by a PlayerStats instance other than the last one noted, since
  // each load creates a new gunner. Returns true on just that one frame; between levels, when
  // there is no instance, it returns false.
  bool NoteLevelStart() {
    game::core::PlayerStats* stats = game::core::PlayerStats::Instance();
    if (!stats || stats == _stats.Get() || !starts) return false;
    // Remembered before anything else is read, so the same gunner is not recorded again on the
    // next frame.
    _stats.Reset(stats);
    LevelStart start;
    const game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
    // Counts from 1: a save whose LevelToLoad is 1 gives level 2 here, matching the label "Level
    // 2".
    start.level = save ? save->GetCurrentLevel(true) : 0;
    start.money = save ? save->Money : 0;
    start.needToReset = save ? save->NeedToResetEquipmentProgress : -1;
    start.recordGunLevel = save ? save->GunLevel : 0;
    start.weapon = stats->weaponCurrentLevel();
    start.ammo = stats->ammoCurrentLevel();
    start.magazine = stats->magazineCurrentLevel();
    // Counted at the same point of each load, when the gunner has just appeared; counts taken at
    // different moments of a level would not be comparable.
    start.handlers = ChannelHandlers();
    // Without a HUD or its text the label stays empty, and the tests' label checks then fail.
    if (GameUISystem* hud = FindInScenes<GameUISystem>()) {
      if (platform::Text* text = hud->_levelNumberTxt.Get()) start.levelLabel = text->GetText();
    }
    // The money of play is the currency counter's.
    if (auto* manager = framework::menus::MenuManager::CurrentInstance())
      for (const platform::Ref<framework::menus::Menu>& entry : manager->MenusAsList())
        if (auto* counter = dynamic_cast<Menus::MenuCurrencyInfo*>(entry.Get()))
          if (platform::Text* text = counter->_valueText.Get()) start.moneyLabel = text->GetText();
    start.gameTime = platform::Time::time();
    start.timeScale = platform::Time::TimeScale();
    starts->push_back(std::move(start));
    return true;
  }

  // Steps still to play, front first, one per frame.
  std::deque<Step> _taps;
  // The gunner of the last recorded level start.
  platform::Ref<game::core::PlayerStats> _stats;
};

// Tests optionally write a save, call Run, whose Player fills `starts` while the game plays, and
// then check `starts`, the summary and the save left on disk.
class GameFlowTest : public testkit::EngineTest {
protected:
  // Runs the game on `data` (kept between runs, as on a phone) with a test player that `setup`
  // prepares; returns the summary line.
  nlohmann::json Run(const std::filesystem::path& data, const std::vector<std::string>& extra,
                     const std::function<void(Player&)>& setup) {
    // Static state survives AppMain within one test program, so it is reset before each run but
    // the first.
    if (_runs++ > 0) platform::StaticResets::RunAll();  // each run is a new process
    std::filesystem::create_directories(data);
    std::vector<std::string> arguments{"--headless", "--data-dir", data.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    // The feeder is set after InstallGame, from inside the app's start-up. Whatever `setup`
    // captures by reference is used on every frame, so it must live until AppMain returns.
    const auto install = [&](app::AppContext& context) {
      app::InstallGame(context);
      auto player = std::make_unique<Player>();
      player->starts = &starts;
      setup(*player);
      platform::Input::Get().SetFeeder(std::move(player));
    };
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
    // Parsing without exceptions: output that is not one JSON document gives a discarded value,
    // which the tests catch with is_object().
    return nlohmann::json::parse(out.str(), nullptr, false);
  }
  // Call before Run, so that the game finds the file when it loads its save.
  static void WriteSave(const std::filesystem::path& data, const std::string& json) {
    std::filesystem::create_directories(data);
    std::ofstream(data / "PlayerSave.save") << json;
  }
  // A missing or malformed file gives a discarded value instead of throwing.
  static nlohmann::json ReadSave(const std::filesystem::path& data) {
    std::ifstream in(data / "PlayerSave.save");
    return nlohmann::json::parse(in, nullptr, false);
  }

  // Grows over all runs of a test; clear it between runs to look at the second one alone.
  std::vector<LevelStart> starts;

private:
  int _runs = 0;
};

// Levels above 1, so a reset to 1 is visible, with the gun's 3 unlike the other two. The reset
// flag is 0, so the first level keeps them.
constexpr const char* kTrainedGunner =
    R"({"Money":0,"GunLevel":3,"AmmoLevel":2,"MagazineLevel":2,"NeedToResetEquipmentProgress":0})";

}  // namespace

// No bot plays here: after the starting tap the gunner is left alone, which is what brings the
// defeat.
TEST_F(GameFlowTest, ARetryAfterADefeatKeepsTheEquipmentAndTheLevel) {
  const auto data = dataDir() / "retry";
  WriteSave(data, kTrainedGunner);
  int retries = 0;
  const auto summary = Run(data, {"--seed", "1", "--seconds", "90"}, [&](Player& player) {
    player.tapToStart = true;
    player.watch = [&retries](Player& p) {
      // One retry is enough; later defeats are left on screen, so the run is not a chain of
      // reloads.
      if (p.Tapping() || retries > 0) return;
      if (auto* defeat = ShownMenu<Menus::MenuDefeat>())
        if (p.TapButton(defeat->_button.Get())) ++retries;
    };
  });
  ASSERT_TRUE(summary.is_object());
  EXPECT_GE(summary["defeats"].get<int>(), 1) << summary.dump();
  EXPECT_EQ(summary["levelsWon"], 0);
  ASSERT_GE(starts.size(), 2u) << "the retry button reloaded the level";
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(starts[i].level, 1);
    EXPECT_EQ(starts[i].levelLabel, "Level 1");
    EXPECT_EQ(starts[i].weapon, 3);
    EXPECT_EQ(starts[i].ammo, 2);
    EXPECT_EQ(starts[i].magazine, 2);
  }
  EXPECT_EQ(starts[1].needToReset, 0);
  EXPECT_EQ(starts[1].handlers, starts[0].handlers);
}

// The bot plays and also presses the end screens' buttons, so the run moves on to level 2 by
// itself.
TEST_F(GameFlowTest, AWinResetsTheEquipmentForTheNextLevelAndItsReloadLeavesTheChannelsAsTheFirstLoad) {
  const auto data = dataDir() / "win";
  WriteSave(data, kTrainedGunner);
  int weaponAtEnd = 0;
  const auto summary = Run(data, {"--seed", "1", "--seconds", "150"}, [&weaponAtEnd](Player& player) {
    player.bot = std::make_unique<app::GameBot>(&EndScreenButtons);
    player.watch = [&weaponAtEnd](Player&) {
      // Overwritten each frame there is a gunner, so after the run it holds the last weapon level
      // seen.
      if (auto* stats = game::core::PlayerStats::Instance()) weaponAtEnd = stats->weaponCurrentLevel();
    };
  });
  ASSERT_TRUE(summary.is_object());
  ASSERT_GE(summary["levelsWon"].get<int>(), 1) << summary.dump();
  ASSERT_GE(starts.size(), 2u) << "the victory button loaded the next level";
  EXPECT_EQ(starts[0].level, 1);
  EXPECT_EQ(starts[0].weapon, 3);
  EXPECT_EQ(starts[1].level, 2);
  EXPECT_EQ(starts[1].levelLabel, "Level 2");
  EXPECT_EQ(starts[1].needToReset, 1);
  EXPECT_EQ(starts[1].weapon, 1);
  EXPECT_EQ(starts[1].ammo, 1);
  EXPECT_EQ(starts[1].magazine, 1);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i].handlers, starts[0].handlers) << "level start " << i;
  // The record keeps the levels reached, for a later level without a reset, until the first
  // equip of a weapon in the new level overwrites it (when that comes depends on the bot's play).
  EXPECT_GE(starts[1].recordGunLevel, 3);
  // Both outcomes are right: with no equip since the win the record is still 3 or more, while
  // after one it equals the weapon last held, for example 2.
  const int savedGunLevel = ReadSave(data)["GunLevel"].get<int>();
  EXPECT_TRUE(savedGunLevel >= 3 || savedGunLevel == weaponAtEnd) << savedGunLevel << " vs " << weaponAtEnd;
}

TEST_F(GameFlowTest, TheTestScreensReloadButtonReplaysTheLevelWithTheSameHandlers) {
  const auto data = dataDir() / "reload";
  int reloads = 0;
  Run(data, {"--seed", "2", "--seconds", "20"}, [&](Player& player) {
    player.tapToStart = true;
    player.watch = [&](Player& p) {
      // Three seconds into each level, twice over.
      if (p.Tapping() || reloads >= 2 || starts.size() != static_cast<size_t>(reloads + 1)) return;
      // With no reload done yet one start must be recorded, after the first reload two; this then
      // waits until, say, a level begun at game time 0.5 has reached 3.5.
      if (platform::Time::time() < starts.back().gameTime + 3) return;
      auto* test = ShownMenu<Menus::TestMenu>();
      // The menu holds a MenuButton, while TapButton needs the platform Button on the same object.
      framework::menus::MenuButton* reload = test ? test->_reloadButton.Get() : nullptr;
      if (reload && p.TapButton(reload->sceneObject().GetComponent<platform::Button>())) ++reloads;
    };
  });
  // The first load plus two reloads.
  ASSERT_EQ(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].level, 1);
    EXPECT_EQ(starts[i].handlers, starts[0].handlers) << "level start " << i;
  }
}

// The watcher steps through the stages by its -1 markers and the size of `seen`. Paused at 2 s, it
// looks at 2.5, compares and continues at 4, and looks again at 4.5, inside the six seconds of the
// run.
TEST_F(GameFlowTest, PauseAndContinueAreTappedWhereTheyAreDrawnAndThePausedUiStillAnimates) {
  const auto data = dataDir() / "pause";
  std::vector<std::string> seen;
  float pausedAt = -1, frozenGameTime = -1, buttonScale = 0;
  Run(data, {"--seed", "1", "--seconds", "6"}, [&](Player& player) {
    player.tapToStart = true;
    player.watch = [&](Player& p) {
      GameUISystem* hud = FindInScenes<GameUISystem>();
      if (p.Tapping() || !hud) return;
      // Unscaled time goes on during the pause; with game time the later stages would never come.
      const float now = platform::Time::UnscaledTime();
      if (pausedAt < 0 && now > 2) {
        p.TapButton(hud->_pauseButton.Get());
        pausedAt = now;
      } else if (pausedAt > 0 && frozenGameTime < 0 && now > pausedAt + 0.5f) {
        seen.push_back("scale " + std::to_string(platform::Time::TimeScale()));
        seen.push_back(hud->_pauseMenu->ActiveSelf() ? "menu shown" : "menu hidden");
        frozenGameTime = platform::Time::time();
        buttonScale = hud->_continueButton->transform().LocalScale().x;
      } else if (frozenGameTime >= 0 && now > pausedAt + 2 && seen.size() == 2) {
        // Exact equality is meant: a stopped clock gives the same float 1.5 seconds later.
        seen.push_back(platform::Time::time() == frozenGameTime ? "game time stopped" : "game time ran");
        seen.push_back(hud->_continueButton->transform().LocalScale().x != buttonScale ? "button animated"
                                                                                        : "button still");
        p.TapButton(hud->_continueButton.Get());
      } else if (seen.size() == 4 && now > pausedAt + 2.5f) {
        seen.push_back("scale " + std::to_string(platform::Time::TimeScale()));
        seen.push_back(hud->_pauseMenu->ActiveSelf() ? "menu shown" : "menu hidden");
      }
    };
  });
  // The order matters as well as the content; a stage that was not reached leaves the list short.
  // The scales have six decimals because std::to_string writes them so.
  EXPECT_EQ(seen, (std::vector<std::string>{"scale 0.000000", "menu shown", "game time stopped", "button animated",
                                            "scale 1.000000", "menu hidden"}));
}

TEST_F(GameFlowTest, ASecondRunOnTheSameDataResumesAtTheSavedLevelWithTheSavedMoney) {
  const auto data = dataDir() / "phone";
  const auto first = Run(data, {"--seed", "1", "--seconds", "120"}, [](Player& player) {
    player.bot = std::make_unique<app::GameBot>(&EndScreenButtons);
  });
  ASSERT_GE(first["levelsWon"].get<int>(), 1) << first.dump();
  const nlohmann::json saved = ReadSave(data);
  ASSERT_TRUE(saved.is_object());

  // Drops the first run's level starts, so that index 0 is the second run's.
  starts.clear();
  // Nobody touches the screen, so the level and money compared below are those loaded from the
  // save.
  Run(data, {"--seed", "5", "--seconds", "3"}, [](Player&) {});
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].level, saved["LevelToLoad"].get<int>() + 1);
  EXPECT_EQ(starts[0].levelLabel, "Level " + std::to_string(saved["LevelToLoad"].get<int>() + 1));
  EXPECT_EQ(starts[0].money, saved["Money"].get<int>());
  EXPECT_EQ(starts[0].moneyLabel, std::to_string(saved["Money"].get<int>()));
  EXPECT_EQ(ReadSave(data)["SessionCount"], saved["SessionCount"].get<int>() + 1);
}

TEST_F(GameFlowTest, AReloadFromThePauseMenuPlaysTheReloadedLevelAtFullSpeed) {
  const auto data = dataDir() / "pausedReload";
  float pausedAt = -1;
  bool reloaded = false;
  Run(data, {"--seed", "1", "--seconds", "12"}, [&](Player& player) {
    player.tapToStart = true;
    player.watch = [&](Player& p) {
      GameUISystem* hud = FindInScenes<GameUISystem>();
      if (p.Tapping() || !hud) return;
      const float now = platform::Time::UnscaledTime();
      if (pausedAt < 0 && now > 2) {
        p.TapButton(hud->_pauseButton.Get());
        pausedAt = now;
      } else if (!reloaded && pausedAt > 0 && now > pausedAt + 1) {
        // The test screen stays over the pause menu: its reload button still works.
        auto* test = ShownMenu<Menus::TestMenu>();
        framework::menus::MenuButton* reload = test ? test->_reloadButton.Get() : nullptr;
        // Stays false until a tap was really queued, so a test screen that is not shown yet is
        // tried again next frame.
        reloaded = reload && p.TapButton(reload->sceneObject().GetComponent<platform::Button>());
      }
    };
  });
  EXPECT_TRUE(reloaded);
  ASSERT_EQ(starts.size(), 2u) << "the reload is done";
  // The pause had set the scale to 0; if the reload carried that over, the new level would start
  // frozen.
  EXPECT_EQ(starts[1].timeScale, 1);
}
