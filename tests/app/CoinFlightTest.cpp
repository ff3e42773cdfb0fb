// The coins of a kill, through the executable's code: the money counter of play (MenuCurrencyInfo
// from its template, shown with the level) launches a coin where the zombie died, the coin flies
// to the counter's icon, the count goes up to the new money meanwhile, and the icon bounces when
// the coin lands. Every screen of the game comes from a template: none is missing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/menus/MenuManager.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/menus/CurrencyObject.h"
#include "game/menus/MenuCurrencyInfo.h"
#include "game/menus/MenuLevelProgress.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;

namespace {

// Taps the aiming surface once to start, then watches every frame.
class Watcher final : public platform::InputFeeder {
public:
  // Run at the end of each Feed call when set, so a test looks at the game once per fed frame.
  std::function<void()> watch;
  void Feed(double realTime) override {
    // The counter moves only once 0.5 s have passed: the first such frame sends the press (0 to
    // 1), the next frame the release (1 to 2), and after that nothing is sent. Press and release
    // need separate frames.
    if (realTime > 0.5 && _tap < 2) {
      if (_tap++ == 0) platform::Input::InjectDown(0, {270, 900});
      else platform::Input::InjectUp(0);
    }
    if (watch) watch();
  }

private:
  int _tap = 0;
};

// Gives null until the menu manager exists and lists the counter, so a caller must check on every
// frame.
Menus::MenuCurrencyInfo* Counter() {
  auto* manager = framework::menus::MenuManager::CurrentInstance();
  if (!manager) return nullptr;
  for (const auto& entry : manager->MenusAsList())
    if (auto* counter = dynamic_cast<Menus::MenuCurrencyInfo*>(entry.Get())) return counter;
  return nullptr;
}

// Plain distance in x and y with z left out; despite its name it is not squared: (0, 0) to (3, 4)
// gives 5.
float Distance2(platform::Vec3 a, platform::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class CoinFlightTest : public testkit::EngineTest {};

}  // namespace

TEST_F(CoinFlightTest, AKillsCoinFliesFromTheZombieIntoTheCounterWhichCountsUpAndBouncesAsItLands) {
  // Declared ahead of the callbacks that hold references to it, and read after AppMain has
  // returned.
  struct Seen {
    platform::Vec3 killScreen{}, icon{};
    std::vector<platform::Vec3> path;  // the coin, frame by frame
    int moneyAtKill = -1;
    std::uint64_t killFrame = 0, landFrame = 0, countedFrame = 0;
    float biggestIcon = 1;
    bool counterShown = false;
    std::string text;
  } seen;
  const auto install = [&](app::AppContext&) {
    game::core::WaveEvents::onKillEnemy.Subscribe(&seen, [&](game::enemy::EnemyLifeSystem& enemy) {
      // A nonzero killFrame doubles as the flag for "already killed", so later kills cannot
      // overwrite the first one's record.
      if (seen.killFrame) return;
      seen.killFrame = platform::Engine::Current()->time().frameCount;
      // The text check at the end expects exactly 10 more than this, so it has to be read before
      // the kill's reward enters the save.
      seen.moneyAtKill = game::core::SaveMaster::PlayerSave()->Money;
      seen.killScreen = platform::Camera::Main()->WorldToScreenPoint(enemy.transform().Position());
    });
    auto watcher = std::make_unique<Watcher>();
    watcher->watch = [&] {
      Menus::MenuCurrencyInfo* counter = Counter();
      if (!counter) return;
      seen.counterShown = seen.counterShown || counter->IsActiveAndEnabled();
      if (!seen.killFrame) return;
      const std::uint64_t frame = platform::Engine::Current()->time().frameCount;
      // Taken before the countedFrame return below, so a bounce that peaks after the count is
      // complete is still measured.
      seen.biggestIcon = std::max(seen.biggestIcon, counter->_bounceTransform->transform().LocalScale().x);
      if (seen.countedFrame) return;
      std::vector<Menus::CurrencyObject*> coins;
      counter->sceneObject().GetComponentsInChildren<Menus::CurrencyObject>(coins);
      // The first frame without a coin, after at least one frame with it, counts as the landing.
      // Before the coin appears the path is empty, so that gap is not mistaken for a landing.
      if (!coins.empty()) seen.path.push_back(coins.front()->transform().Position());
      else if (!seen.path.empty() && !seen.landFrame) seen.landFrame = frame;
      seen.icon = counter->_iconTransform->transform().Position();
      const int money = game::core::SaveMaster::PlayerSave()->Money;
      // Exact equality holds only when counting is over: with 110 in the save, a value of 107.5 on
      // the way up does not match. Landing is required first, so countedFrame is never before
      // landFrame.
      if (seen.landFrame && counter->value() == static_cast<float>(money)) {
        seen.countedFrame = frame;
        seen.text = counter->_valueText->GetText();
      }
    };
    platform::Input::Get().SetFeeder(std::move(watcher));
  };
  const auto parsed = app::AppOptions::Parse({"--headless", "--seed", "3", "--seconds", "8", "--data-dir", dataDir().string()});
  ASSERT_TRUE(parsed.options);
  std::ostringstream out, err;
  // The game is installed first, then the test's own subscription and feeder are added.
  ASSERT_EQ(app::AppMain(*parsed.options, [&](app::AppContext& c) { app::InstallGame(c); install(c); }, out, err), 0);

  EXPECT_TRUE(seen.counterShown) << "the counter is shown with the level";
  ASSERT_GT(seen.killFrame, 0u) << "no kill in 8 s";
  // Also guards the front, back and index uses below, which need a path that is not empty.
  ASSERT_GE(seen.path.size(), 10u) << "the coin flies for a while";
  const float start = Distance2(seen.path.front(), seen.killScreen);
  const float flight = Distance2(seen.killScreen, seen.icon);
  // The allowance scales with the flight: over 800 units the coin may first be seen up to 200 from
  // the kill.
  EXPECT_LT(start, flight * 0.25f) << "it leaves from where the zombie died, from the first frame it is drawn";
  for (size_t i = 1; i < seen.path.size(); ++i)
    EXPECT_LE(Distance2(seen.path[i], seen.icon), Distance2(seen.path[i - 1], seen.icon) + 0.5f) << "frame " << i;
  EXPECT_LT(Distance2(seen.path.back(), seen.icon), flight * 0.25f) << "and arrives at the counter's coin";
  ASSERT_GT(seen.landFrame, 0u);
  ASSERT_GT(seen.countedFrame, 0u);
  // At 60 frames a second 40 frames are two thirds of a second. As countedFrame waits for the
  // landing, this limits the flight's length too.
  EXPECT_LE(seen.countedFrame, seen.killFrame + 40) << "the count reaches the money within about half a second";
  EXPECT_EQ(seen.text, std::to_string(seen.moneyAtKill + 10));
  EXPECT_GT(seen.biggestIcon, 1.2f) << "the icon bounced when the coin landed";
  EXPECT_FALSE(log().Contains("Unable to find prefab"));
  ExpectNoErrors();
}

TEST_F(CoinFlightTest, EveryScreenOfTheGameIsMadeFromItsTemplate) {
  std::vector<std::string> missing;
  const auto install = [&](app::AppContext& context) {
    app::InstallGame(context);
    auto watcher = std::make_unique<Watcher>();
    watcher->watch = [&] {
      // Acts on exactly one frame, so each screen is loaded once, when the run is already under
      // way.
      if (platform::Engine::Current()->time().frameCount != 90) return;
      auto* manager = framework::menus::MenuManager::CurrentInstance();
      // A failed ASSERT returns from this lambda only; the run itself goes on to its end.
      ASSERT_NE(manager, nullptr);
      for (const char* name : {"MenuCurrencyInfo", "MenuLevelProgress", "MenuSettings", "MenuVictory", "MenuDefeat",
                               "MenuStart", "WinMenu", "TestMenu"})
        if (!manager->LoadMenu(name)) missing.push_back(name);
      if (Menus::MenuLevelProgress* bar = Menus::MenuLevelProgress::Instance()) bar->Setup(7);
      else missing.push_back("MenuLevelProgress::Instance");
    };
    platform::Input::Get().SetFeeder(std::move(watcher));
  };
  const auto parsed = app::AppOptions::Parse({"--headless", "--seed", "1", "--seconds", "2", "--data-dir", dataDir().string()});
  ASSERT_TRUE(parsed.options);
  std::ostringstream out, err;
  ASSERT_EQ(app::AppMain(*parsed.options, install, out, err), 0);
  // The message after << is evaluated only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(missing.empty()) << missing.front();
  EXPECT_FALSE(log().Contains("Unable to find prefab"));
  ExpectNoErrors();
}
