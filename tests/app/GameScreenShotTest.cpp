// Off-screen frames of the game as a player sees it, rendered by the executable's code at the
// portrait sizes of two phones: a level in play (board, gunner, HUD), the pause menu, and the
// victory and defeat screens. With GUNNER_SCREENSHOTS set to a folder, every frame checked is
// also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/AppMain.h"
#include "app/GameBot.h"
#include "app/GameInstaller.h"
#include "platform/backends/Backends.h"
#include "platform/backends/SimulatedMediation.h"
#include "framework/menus/SafeArea.h"
#include "framework/publisher/RewardedVideoButton.h"
#include "game/core/SaveMaster.h"
#include "game/menus/MenuVictory.h"
#include "game/presentation/GameUISystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticResets.h"
#include "platform/frontend/BuiltinSprites.h"
#include "platform/frontend/PngFile.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace {

struct Screen {
  int width, height;
};
constexpr Screen kPhones[] = {{540, 1170}, {720, 1560}};

// The game's bot without the end screens' buttons, so that a victory or defeat screen stays up;
// with `offerAt`, the bot that also presses the victory screen's rewarded offer from then on;
// or, with `pauseAt`, a player who taps to start and then taps the pause button where it is drawn.
class ShotPlayer final : public platform::InputFeeder {
public:
  ShotPlayer(bool bot, double pauseAt, double shotAt, float& band, double offerAt = 0)
      : _pauseAt(pauseAt), _shotAt(shotAt), _offerAt(offerAt), _band(band) {
    if (bot) _bot = std::make_unique<app::GameBot>();
  }
  void Feed(double realTime) override {
    // The banner's band at the bottom as the shot sees it (kept from start-up, before the
    // banner fills it): the world and the safe area sit above it.
    if (realTime <= _shotAt + 1e-6) {
      const float height = platform::Input::ScreenSize().y;
      _band = height > 0 ? framework::menus::SafeArea::AdsHeight() / height : 0;
    }
    if (_bot && _offerAt > 0 && realTime >= _offerAt && (_down || OfferReady())) {
      Press(Offer());
      return;
    }
    // With a bot and `pauseAt`: the bot plays until then, then the pause button is tapped.
    if (_bot && _pauseAt > 0 && realTime >= _pauseAt) {
      if (!_botStopped) platform::Input::InjectUp(0);  // whatever gesture the bot was in ends
      else if (!_paused) TapPause();
      _botStopped = true;
      return;
    }
    if (_bot) {
      _bot->Feed(realTime);
      return;
    }
    const platform::Vec2 size = platform::Input::ScreenSize();
    if (_frame == 30) platform::Input::InjectDown(0, {size.x * 0.5f, size.y * 0.75f});
    if (_frame == 31) platform::Input::InjectUp(0);
    if (_pauseAt > 0 && !_paused && realTime >= _pauseAt) TapPause();
    // Back to the game after the shot, so that the run's game time comes to its end.
    if (_paused && !_resumed && realTime >= _pauseAt + 2.5) Resume();
    ++_frame;
  }

private:
  static game::presentation::GameUISystem* Hud() {
    platform::Engine* engine = platform::Engine::Current();
    std::vector<game::presentation::GameUISystem*> huds;
    for (int i = 0; engine && i < engine->scenes().SceneCount(); ++i)
      if (platform::Scene* scene = engine->scenes().GetSceneAt(i))
        for (int r = 0; r < scene->RootCount(); ++r) scene->GetRoot(r)->GetComponentsInChildren(huds);
    return huds.empty() ? nullptr : huds.front();
  }
  static platform::Button* Offer() {
    auto* hud = Hud();
    auto* victory = hud ? dynamic_cast<game::presentation::Menus::MenuVictory*>(hud->_menuVictory.Get()) : nullptr;
    auto* offer = victory ? victory->_rewardedButton.Get() : nullptr;
    return offer ? offer->Button() : nullptr;
  }
  static bool OfferReady() {
    auto* hud = Hud();
    auto* victory = hud ? dynamic_cast<game::presentation::Menus::MenuVictory*>(hud->_menuVictory.Get()) : nullptr;
    auto* offer = victory ? victory->_rewardedButton.Get() : nullptr;
    return offer && victory->State() == framework::menus::Menu::States::Shown && offer->IsActiveAndEnabled() &&
           offer->IsReady();
  }
  // A finger down on the button's centre, up on the next call; true once up.
  bool Press(platform::Button* button) {
    if (!button) return false;
    if (!_down) {
      const platform::Rect rect = button->sceneObject().GetComponent<platform::UiRect>()->ScreenRect();
      platform::Input::InjectDown(0, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
      _down = true;
      return false;
    }
    platform::Input::InjectUp(0);
    _down = false;
    return true;
  }
  void TapPause() {
    if (auto* hud = Hud()) _paused = Press(hud->_pauseButton.Get());
  }
  void Resume() {
    if (auto* hud = Hud()) _resumed = Press(hud->_continueButton.Get());
  }
  std::unique_ptr<app::GameBot> _bot;
  double _pauseAt;
  double _shotAt;
  double _offerAt;
  float& _band;
  int _frame = 0;
  bool _down = false, _paused = false, _resumed = false, _botStopped = false;
};

class GameScreenShotTest : public testkit::EngineTest {
protected:
  // Renders the frame at `shotAt` seconds of a run of `seconds`; false when it fails.
  bool Shoot(const std::string& name, Screen screen, double seconds, double shotAt, bool bot, double pauseAt = 0,
             std::optional<platform::Rect> safeArea = std::nullopt) {
    if (_runs++ > 0) platform::StaticResets::RunAll();  // each run is a new process
    const auto file = dataDir() / (name + ".png");
    const auto data = dataDir() / ("data_" + name);
    std::filesystem::create_directories(data);
    const app::ParsedOptions parsed = app::AppOptions::Parse(
        {"--headless", "--seed", "1", "--seconds", std::to_string(seconds), "--screenshot", file.string(), "--shot-at",
         std::to_string(shotAt), "--width", std::to_string(screen.width), "--height", std::to_string(screen.height),
         "--data-dir", data.string()});
    EXPECT_TRUE(parsed.options) << parsed.message;
    const auto install = [&](app::AppContext& context) {
      if (safeArea) platform::Input::SetSafeArea(*safeArea);
      app::InstallGame(context);
      if (network) platform::Backends::SetMediation(std::make_unique<platform::SimulatedMediation>(*network));
      platform::Input::Get().SetFeeder(std::make_unique<ShotPlayer>(bot, pauseAt, shotAt, band, offerAt));
    };
    std::ostringstream out, err;
    if (app::AppMain(*parsed.options, install, out, err) != 0) {
      ADD_FAILURE() << err.str();
      return false;
    }
    if (const char* dir = std::getenv("GUNNER_SCREENSHOTS"))
      std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    return platform::PngFile::Read(file, image);
  }
  struct Rgb {
    int r, g, b;
    friend std::ostream& operator<<(std::ostream& out, Rgb c) {
      return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
  };
  // The pixel at a fraction of the width and of the height (from the top).
  Rgb At(float fx, float fy) const {
    const int x = static_cast<int>(fx * static_cast<float>(image.width));
    const int y = static_cast<int>(fy * static_cast<float>(image.height));
    return {image.At(x, y, 0), image.At(x, y, 1), image.At(x, y, 2)};
  }
  static bool Gold(Rgb c) { return c.r > 180 && c.g > 90 && c.b < 60; }
  static bool Green(Rgb c) { return c.g > 170 && c.r < 140 && c.b < 140; }
  static bool Beige(Rgb c) { return c.r > 150 && c.g > 140 && c.b > 100 && c.r > c.b + 20; }
  static bool Blue(Rgb c) { return c.b > c.r + 40 && c.b > c.g + 20; }
  static bool White(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
  static int Brightness(Rgb c) { return c.r + c.g + c.b; }
  // The screens are laid out on a 946 x 2048 canvas; both phones have nearly its shape. Centred
  // screens sit in the middle of the space above the banner band.
  float BelowCentre(float canvasUnits) const { return 0.5f - band / 2 + canvasUnits / 2048; }
  // A point of the world drawn at (fx, fy) of a screen without a band: the view fits above the band.
  Rgb World(float fx, float fy) const { return At(0.5f + (fx - 0.5f) * (1 - band), fy * (1 - band)); }
  float RightOfCentre(float canvasUnits) const {
    return 0.5f + canvasUnits * static_cast<float>(image.height) / 2048 / static_cast<float>(image.width);
  }
  // Whether some pixel of the box (fractions, y from the top) passes `test`.
  template <class Test>
  bool AnyIn(float x0, float x1, float y0, float y1, Test test) const {
    for (int y = static_cast<int>(y0 * static_cast<float>(image.height)); y < static_cast<int>(y1 * static_cast<float>(image.height)); ++y)
      for (int x = static_cast<int>(x0 * static_cast<float>(image.width)); x < static_cast<int>(x1 * static_cast<float>(image.width)); ++x)
        if (test(Rgb{image.At(x, y, 0), image.At(x, y, 1), image.At(x, y, 2)})) return true;
    return false;
  }

  platform::SpriteImage image;
  // The simulated ad network of the next runs, when not the player's default one.
  std::optional<platform::SimulatedAdNetworkSettings> network;
  // With a bot, from when it presses the victory screen's rewarded offer (0: never).
  double offerAt = 0;
  float band = 0;  // the banner's height, a fraction of the screen's

private:
  int _runs = 0;
};

}  // namespace

TEST_F(GameScreenShotTest, ALevelInPlayShowsTheHudTheGunnerAndTheBoard) {
  for (Screen phone : kPhones) {
    SCOPED_TRACE(phone.width);
    ASSERT_TRUE(Shoot("play_" + std::to_string(phone.width), phone, 25, 24, true));
    ASSERT_EQ(image.width, phone.width);
    ASSERT_EQ(image.height, phone.height);
    // The HUD's top bar: the coin on the left, the life bar on the right.
    EXPECT_TRUE(Gold(At(0.074f, 0.034f))) << At(0.074f, 0.034f);
    EXPECT_TRUE(Green(At(0.80f, 0.034f))) << At(0.80f, 0.034f);
    // The gunner above the board, the board's bottom-right tile.
    EXPECT_TRUE(Blue(World(0.5f, 0.632f))) << World(0.5f, 0.632f);
    EXPECT_TRUE(Beige(World(0.676f, 0.877f))) << World(0.676f, 0.877f);
  }
}

TEST_F(GameScreenShotTest, ThePauseMenuDimsTheLevelUnderItsPanel) {
  for (Screen phone : kPhones) {
    SCOPED_TRACE(phone.width);
    ASSERT_TRUE(Shoot("pause_" + std::to_string(phone.width), phone, 6, 5, false, 3));
    // The Continue button's green, and the coin dimmed under the pause menu.
    EXPECT_TRUE(Green(At(0.5f, BelowCentre(-40)))) << "the Continue button";
    const Rgb coin = At(0.074f, 0.034f);
    EXPECT_LT(Brightness(coin), 400) << "the level is dimmed";
  }
}

// The end screens: a panel over the dimmed level with the title, the summary and the button.
TEST_F(GameScreenShotTest, TheVictoryAndDefeatScreensShowTitleSummaryAndButton) {
  const auto orange = [](Rgb c) { return c.r > 200 && c.g > 100 && c.g < 180 && c.b < 80; };
  const auto red = [](Rgb c) { return c.r > 200 && c.g < 110 && c.b < 110; };
  for (Screen phone : kPhones) {
    SCOPED_TRACE(phone.width);
    // The bot wins the first level at about 50 s; the victory screen then waits for its button.
    ASSERT_TRUE(Shoot("victory_" + std::to_string(phone.width), phone, 62, 61, true));
    EXPECT_TRUE(AnyIn(0.2f, 0.8f, BelowCentre(-360), BelowCentre(-280), [](Rgb c) { return Gold(c); })) << "title";
    EXPECT_TRUE(AnyIn(0.3f, 0.7f, BelowCentre(-40), BelowCentre(40), White)) << "the waves row";
    // Beside the button's label.
    const float buttonX = RightOfCentre(-180);
    EXPECT_TRUE(Green(At(buttonX, BelowCentre(210)))) << At(buttonX, BelowCentre(210)) << " the Next button";
    EXPECT_LT(Brightness(At(0.5f, 0.95f)), 300) << "the level is dimmed";

    // Left alone, the gunner loses the first level at about 22 s.
    ASSERT_TRUE(Shoot("defeat_" + std::to_string(phone.width), phone, 27, 26, false));
    EXPECT_TRUE(AnyIn(0.2f, 0.8f, BelowCentre(-360), BelowCentre(-280), red)) << "title";
    EXPECT_TRUE(AnyIn(0.3f, 0.7f, BelowCentre(-40), BelowCentre(40), White)) << "the waves row";
    EXPECT_TRUE(orange(At(buttonX, BelowCentre(210)))) << At(buttonX, BelowCentre(210)) << " the Retry button";
  }
}

// Under the victory panel, the rewarded video offer: blue and pressable once the network has a
// video, greyed with its spinner while it has none.
TEST_F(GameScreenShotTest, TheVictoryScreensRewardedVideoOfferFollowsTheAdNetwork) {
  const Screen phone{540, 1170};
  const auto bright = [](Rgb c) { return c.b > 200 && c.b > c.r + 120 && c.g < 170; };
  ASSERT_TRUE(Shoot("victory_offer_540", phone, 62, 61, true));
  // Between the label's line and the button's lower edge.
  const Rgb ready = At(0.5f, BelowCentre(470));
  EXPECT_TRUE(bright(ready)) << ready << " the offer, pressable";
  EXPECT_TRUE(AnyIn(0.3f, 0.9f, BelowCentre(400), BelowCentre(440), White)) << "its label";

  network.emplace();
  network->rewardedEnabled = false;
  ASSERT_TRUE(Shoot("victory_offer_loading_540", phone, 62, 61, true));
  const Rgb greyed = At(0.5f, BelowCentre(470));
  EXPECT_FALSE(bright(greyed)) << greyed << " the offer, greyed";
  EXPECT_LT(Brightness(greyed), Brightness(ready) - 80) << greyed;
  const auto dimmed = [](Rgb c) { return c.r > 170 && c.r < 215 && c.b > c.r; };
  EXPECT_FALSE(AnyIn(0.3f, 0.9f, BelowCentre(400), BelowCentre(440), White)) << "no white label";
  EXPECT_TRUE(AnyIn(0.3f, 0.9f, BelowCentre(400), BelowCentre(440), dimmed)) << "the label, dimmed";
  EXPECT_TRUE(Green(At(RightOfCentre(-180), BelowCentre(210)))) << "the Next button as before";
}

// Pressed, the offer plays the network's rewarded video over the game; watched to its end, it
// pays its bonus into the player record and is gone from the screen.
TEST_F(GameScreenShotTest, ThePressedOfferPlaysTheRewardedVideoAndPaysItsBonus) {
  const Screen phone{540, 1170};
  const auto money = [] { return game::core::SaveMaster::PlayerSave()->Money; };
  ASSERT_TRUE(Shoot("victory_plain_540", phone, 70, 69, true));
  const int32_t without = money();

  offerAt = 58;  // the victory screen is up
  ASSERT_TRUE(Shoot("victory_video_540", phone, 70, 60, true));
  EXPECT_EQ(money(), without + 50) << "one bonus for one watched video";
  // The overlay dims everything; its title is green.
  EXPECT_LT(Brightness(At(0.5f, BelowCentre(210))), 120) << "the Next button is under the video";
  EXPECT_TRUE(AnyIn(0.2f, 0.8f, 0.3f, 0.5f, [](Rgb c) { return c.g > 180 && c.r < 140 && c.b < 150; }))
      << "the rewarded video's title";

  ASSERT_TRUE(Shoot("victory_paid_540", phone, 70, 69, true));
  EXPECT_TRUE(Green(At(RightOfCentre(-180), BelowCentre(210)))) << "Next is back";
  EXPECT_FALSE(AnyIn(0.3f, 0.7f, BelowCentre(400), BelowCentre(440), White)) << "the offer is gone";
}

TEST_F(GameScreenShotTest, OnAPhoneWithANotchTheHudStaysInsideTheSafeArea) {
  // 90 pixels of notch at the top and 60 of gesture bar at the bottom (the rectangle is from the bottom left).
  const Screen phone{540, 1170};
  ASSERT_TRUE(Shoot("notch_540", phone, 25, 24, true, 0, platform::Rect{0, 60, 540, 1020}));
  const float notch = 90.0f / 1170;
  EXPECT_FALSE(Gold(At(0.074f, 0.034f))) << "the coin has moved out of the notch";
  EXPECT_TRUE(Gold(At(0.074f, notch + 0.034f))) << At(0.074f, notch + 0.034f) << " the coin, below the notch";
  EXPECT_TRUE(Green(At(0.80f, notch + 0.034f))) << At(0.80f, notch + 0.034f) << " the life bar, below the notch";
}

// The end screens' dim covers the whole screen, the notch's band above the safe area too.
TEST_F(GameScreenShotTest, OnAPhoneWithANotchTheEndScreenDimsTheNotchBandToo) {
  const Screen phone{540, 1170};
  const platform::Rect safe{0, 60, 540, 1020};  // 90 pixels of notch at the top
  ASSERT_TRUE(Shoot("notch_play_540", phone, 20, 19, false, 0, safe));
  const Rgb lit = At(0.5f, 0.03f), litCorner = At(0.95f, 0.01f);
  // Left alone, the gunner loses the first level at about 22 s.
  ASSERT_TRUE(Shoot("notch_defeat_540", phone, 27, 26, false, 0, safe));
  const Rgb dimmed = At(0.5f, 0.03f), dimmedCorner = At(0.95f, 0.01f);
  EXPECT_LT(Brightness(dimmed), Brightness(lit) * 0.6f) << lit << " then " << dimmed;
  EXPECT_LT(Brightness(dimmedCorner), Brightness(litCorner) * 0.6f) << litCorner << " then " << dimmedCorner;
}

// The automatic ad's countdown bar under the HUD, over the pause menu: the game stands still, the
// bar and the "Paused" panel are both whole.
TEST_F(GameScreenShotTest, TheAdCountdownBarShowsOverThePauseMenuClearOfItsPanel) {
  const Screen phone{540, 1170};
  // The countdown starts 24.5 s after start-up; the bot plays until the pause at 25 s.
  ASSERT_TRUE(Shoot("pause_countdown_540", phone, 27, 26.5, true, 25));
  const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; };
  EXPECT_TRUE(AnyIn(0.6f, 0.75f, 0.125f, 0.16f, yellow)) << "the countdown's digit under the HUD";
  EXPECT_TRUE(Green(At(0.5f, BelowCentre(-40)))) << "the Continue button";
  EXPECT_TRUE(AnyIn(0.3f, 0.7f, BelowCentre(-290), BelowCentre(-230), White)) << "the panel's title";
}
