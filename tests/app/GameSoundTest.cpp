// The game's sound through the executable's code, headless: what a scripted purchase, merge and
// kill are heard as (by name, in the frame they happen), a refused purchase, the settings screen
// reached from the pause menu by touches where its buttons are drawn (kept in the preferences,
// honoured at once, vibration off silencing the haptics layer), and --audio-out: a muted run's
// file is silent (peak below -60 dBFS) while the same run unmuted is not, and the same seed and
// script give the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuManager.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/WaveEvents.h"
#include "game/menus/MenuSettings.h"
#include "game/presentation/GameUISystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/WavWriter.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingHaptics.h"
#include "platform/base/Preferences.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/StaticResets.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;
using Heard = std::pair<std::string, std::uint64_t>;  // a sound and its frame

namespace {

// Start, buy two weapons, merge them on the board and drag the merged one onto the gunner.
constexpr const char* kBuyAndMerge = R"(0.5 tap 270 900
1.0 tapw 0 -1
1.5 tapw 0 -1
2.0 downw 0 1
2.2 movew 0 0.5
2.4 movew 0 0
2.6 up
3.5 downw 0 0
3.7 move 200 300
3.9 move 250 450
4.1 move 270 600
4.8 up
)";

std::uint64_t Frame() { return platform::Engine::Current()->time().frameCount; }

// Presses buttons where they are drawn, one after another, each once `ready` says so.
class ButtonPresser final : public platform::InputFeeder {
public:
  struct Step {
    std::function<bool()> ready;
    std::function<platform::Button*()> button;
  };
  std::vector<Step> steps;
  std::function<void()> everyFrame;

  void Feed(double) override {
    if (everyFrame) everyFrame();
    if (_down) {
      platform::Input::InjectUp(0);
      _down = false;
      ++_next;
      return;
    }
    if (_next >= steps.size() || !steps[_next].ready()) return;
    platform::Button* button = steps[_next].button();
    const auto* rect = button ? button->sceneObject().GetComponent<platform::UiRect>() : nullptr;
    if (!rect) return;
    const platform::Rect r = rect->ScreenRect();
    platform::Input::InjectDown(0, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    _down = true;
  }
  size_t Done() const { return _next; }

private:
  size_t _next = 0;
  bool _down = false;
};

template <class T>
T* FindInScenes() {
  platform::Engine* engine = platform::Engine::Current();
  std::vector<T*> found;
  for (int i = 0; engine && i < engine->scenes().SceneCount(); ++i)
    if (platform::Scene* scene = engine->scenes().GetSceneAt(i))
      for (int r = 0; r < scene->RootCount(); ++r)
        if (platform::SceneObject* root = scene->GetRoot(r)) root->GetComponentsInChildren<T>(found);
  return found.empty() ? nullptr : found.front();
}

// The peak of a 16-bit WAV file in dBFS (-inf for pure silence).
double PeakDbfs(const std::filesystem::path& wav) {
  int rate = 0;
  std::vector<std::int16_t> samples;
  EXPECT_TRUE(platform::audio::ReadWav(wav, rate, samples)) << wav;
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return 20 * std::log10(peak / 32768.0);
}

class GameSoundTest : public testkit::EngineTest {
protected:
  struct Options {
    std::vector<std::string> arguments;
    int money;
    std::string preferences;  // the preferences.json the run starts with
    std::function<void(app::AppContext&)> install;
  };

  // Runs the game in a fresh data folder (with `money`, when not negative, and `preferences`, when
  // given); heard, purchases, merges and kills fill up as it plays.
  nlohmann::json Run(std::vector<std::string> arguments_, int money = -1, std::string preferences = {},
                     std::function<void(app::AppContext&)> extraInstall = {}) {
    const Options o{std::move(arguments_), money, std::move(preferences), std::move(extraInstall)};
    if (_runs > 0) platform::StaticResets::RunAll();  // each run is a new process
    const auto data = dataDir() / ("run" + std::to_string(_runs++));
    std::filesystem::create_directories(data);
    if (o.money >= 0) std::ofstream(data / "PlayerSave.save") << "{\"Money\":" << o.money << "}";
    if (!o.preferences.empty()) std::ofstream(data / "preferences.json") << o.preferences;
    std::vector<std::string> arguments{"--headless", "--data-dir", data.string()};
    arguments.insert(arguments.end(), o.arguments.begin(), o.arguments.end());
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    heard.clear();
    purchases.clear();
    merges.clear();
    kills.clear();
    equips.clear();
    const auto install = [&](app::AppContext& context) {
      app::InstallGame(context);
      platform::audio::Audio::Get().onPlay.Subscribe([this](const platform::audio::SoundPlay& p) {
        if (p.accepted) heard.emplace_back(std::string(p.name), p.frame);
      });
      game::core::GridEvents::onCreateNewItem.Subscribe(this, [this](game::core::ITEM_TYPE) { purchases.push_back(Frame()); });
      game::core::FXEvents::onMergeFX.Subscribe(this, [this](platform::Vec3) { merges.push_back(Frame()); });
      game::core::WaveEvents::onKillEnemy.Subscribe(this, [this](game::enemy::EnemyLifeSystem&) { kills.push_back(Frame()); });
      game::core::PlayerEvents::onNewGunSkin.Subscribe(this, [this](int32_t) { equips.push_back(Frame()); });
      if (o.install) o.install(context);
    };
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
  }
  std::string Script(const char* text) {
    const auto file = dataDir() / ("script" + std::to_string(_runs) + ".txt");
    std::ofstream(file) << text;
    return file.string();
  }
  bool HeardIn(const std::string& name, std::uint64_t frame) const {
    return std::find(heard.begin(), heard.end(), Heard{name, frame}) != heard.end();
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.first == name; }));
  }

  std::vector<Heard> heard;
  std::vector<std::uint64_t> purchases, merges, kills, equips;

private:
  int _runs = 0;
};

}  // namespace

TEST_F(GameSoundTest, AScriptedPurchaseMergeEquipAndKillAreHeardInTheFramesTheyHappen) {
  Run({"--seed", "3", "--seconds", "12", "--input", Script(kBuyAndMerge)}, 100);
  ASSERT_EQ(purchases.size(), 2u);
  ASSERT_EQ(merges.size(), 1u);
  ASSERT_GE(kills.size(), 1u);
  // The tap at 1.0 s (frames of 1/60 s, counted from 1).
  EXPECT_NEAR(static_cast<double>(purchases[0]), 61, 1);
  for (std::uint64_t f : purchases) EXPECT_TRUE(HeardIn("purchase", f)) << "frame " << f;
  EXPECT_TRUE(HeardIn("merge", merges[0]));
  ASSERT_EQ(equips.size(), 1u);
  EXPECT_TRUE(HeardIn("equip", equips[0]));
  for (std::uint64_t f : kills) {
    EXPECT_TRUE(HeardIn("death_normal", f)) << "the first wave's zombies are normal ones; frame " << f;
    EXPECT_TRUE(HeardIn("coin", f)) << "frame " << f;
    EXPECT_TRUE(HeardIn("hit", f)) << "the killing bullet; frame " << f;
  }
  EXPECT_EQ(Count("purchase"), 2);
  EXPECT_EQ(Count("merge"), 1);
  EXPECT_EQ(Count("equip"), 1);
  EXPECT_EQ(Count("refused"), 0);
  EXPECT_GE(Count("wave"), 1);
  EXPECT_GT(Count("shot"), 5);
  EXPECT_GE(Count("reload"), 1);
  ExpectNoErrors();
}

TEST_F(GameSoundTest, APurchaseWithoutTheMoneyIsRefusedAudibly) {
  Run({"--seed", "3", "--seconds", "2", "--input", Script("0.5 tap 270 900\n1.0 tapw 0 -1\n")}, 0);
  EXPECT_TRUE(purchases.empty());
  EXPECT_EQ(Count("refused"), 1);
  EXPECT_EQ(Count("purchase"), 0);
}

TEST_F(GameSoundTest, AMutedRunWritesASilentFileAndTheSameRunUnmutedDoesNot) {
  const std::string script = Script(kBuyAndMerge);
  const auto wav = [&](const char* name) { return (dataDir() / name).string(); };
  Run({"--seed", "3", "--seconds", "12", "--input", script, "--audio-out", wav("loud.wav")}, 100);
  EXPECT_FALSE(heard.empty());
  Run({"--seed", "3", "--seconds", "12", "--input", script, "--audio-out", wav("muted.wav")},
       100,
       R"({"Settings.Sound":0,"Settings.Music":0})");
  EXPECT_TRUE(heard.empty()) << heard.front().first << " was heard";
  const double loud = PeakDbfs(wav("loud.wav")), muted = PeakDbfs(wav("muted.wav"));
  std::cout << "peak: unmuted " << loud << " dBFS, muted " << muted << " dBFS\n";
  RecordProperty("unmutedPeakDbfs", std::to_string(loud));
  RecordProperty("mutedPeakDbfs", std::to_string(muted));
  EXPECT_LT(muted, -60);
  EXPECT_GT(loud, -20);
  EXPECT_LE(loud, 0);

  // Music only: the loop is heard, no effect is.
  Run({"--seed", "3", "--seconds", "12", "--input", script, "--audio-out", wav("music.wav")},
       100,
       R"({"Settings.Sound":0})");
  EXPECT_TRUE(heard.empty());
  EXPECT_GT(PeakDbfs(wav("music.wav")), -40);
}

TEST_F(GameSoundTest, TheSameSeedAndScriptGiveTheSameSamples) {
  const std::string script = Script(kBuyAndMerge);
  const auto file = [&](const char* name) { return (dataDir() / name).string(); };
  const auto read = [](const std::string& path) { return (std::stringstream() << std::ifstream(path).rdbuf()).str(); };
  Run({"--seed", "5", "--seconds", "10", "--input", script, "--audio-out", file("a.wav")}, 100);
  Run({"--seed", "5", "--seconds", "10", "--input", script, "--audio-out", file("b.wav")}, 100);
  const std::string a = read(file("a.wav"));
  EXPECT_EQ(a.size(), 44u + 2 * 44100 * 10);
  EXPECT_TRUE(a == read(file("b.wav"))) << "the same run sounded different";
}

TEST_F(GameSoundTest, TheSettingsScreenFromThePauseMenuTurnsSoundsAndVibrationOffAtOnceAndKeepsThem) {
  using game::presentation::GameUISystem;
  const auto hud = [] { return FindInScenes<GameUISystem>(); };
  const auto settings = [] {
    auto* manager = framework::menus::MenuManager::CurrentInstance();
    for (const auto& entry : manager ? manager->MenusAsList() : std::vector<platform::Ref<framework::menus::Menu>>{})
      if (auto* menu = dynamic_cast<Menus::MenuSettings*>(entry.Get()))
        if (menu->State() == framework::menus::Menu::States::Shown) return menu;
    return static_cast<Menus::MenuSettings*>(nullptr);
  };
  const auto toggle = [&](int i) {
    return [&, i]() -> platform::Button* {
      framework::menus::MenuButton* b = settings() ? settings()->_toggleButtons[static_cast<size_t>(i)].Get() : nullptr;
      return b ? b->Button() : nullptr;
    };
  };
  const auto label = [&](int i) {
    platform::Text* t = settings() ? settings()->_toggleLabels[static_cast<size_t>(i)].Get() : nullptr;
    return t ? t->GetText() : std::string();
  };
  std::vector<std::string> seen;
  platform::RecordingHaptics* haptics = nullptr;
  ButtonPresser* presser = nullptr;
  const char* shots = std::getenv("GUNNER_SCREENSHOTS");
  const auto shot = ((shots ? std::filesystem::path(shots) : dataDir()) / "settings.png").string();
  Run({"--seed", "1", "--seconds", "6", "--screenshot", shot, "--shot-at", "4.5"}, -1, {},
      [&](app::AppContext&) {
         auto recording = std::make_unique<platform::RecordingHaptics>();
         haptics = recording.get();
         platform::Backends::SetHaptics(std::move(recording));
         auto feeder = std::make_unique<ButtonPresser>();
         presser = feeder.get();
         const auto after = [](double t) { return [t] { return platform::Engine::Current()->time().unscaledTime > t; }; };
         feeder->steps = {
             {after(1), [&] { return hud() ? hud()->_pauseButton.Get() : nullptr; }},
             {after(1.5), [&] { return hud() ? hud()->_settingsButton.Get() : nullptr; }},
             {[&] { return settings() != nullptr; }, toggle(0)},  // sound off
             {after(3), toggle(2)},                              // vibration off
             {after(3.5), toggle(0)},                            // sound on: no vibration now
             {after(4), toggle(0)},                              // sound off again
         };
         feeder->everyFrame = [&] {
           const size_t done = presser->Done();
           if (done == 3 && seen.empty()) {
             const auto& audio = platform::audio::Audio::Get();
             seen.push_back(label(0) + ", " + label(1) + ", " + label(2));
             seen.push_back(audio.GroupEnabled(platform::audio::AudioGroup::Effects) ? "effects on" : "effects off");
             seen.push_back("haptics " + std::to_string(haptics->Played().size()));
           } else if (done == 5 && seen.size() == 3) {
             seen.push_back(label(0) + ", " + label(2));
             seen.push_back(platform::Backends::HapticsMuted() ? "vibration muted" : "vibration plays");
             seen.push_back("haptics " + std::to_string(haptics->Played().size()));
           }
         };
         platform::Input::Get().SetFeeder(std::move(feeder));
       });
  // Each press of a menu button (Settings, then each toggle) vibrates until vibration is off: the
  // press that turns it off still does (its click comes first), the next one does not.
  EXPECT_EQ(seen, (std::vector<std::string>{"Sound: Off, Music: On, Vibration: On", "effects off", "haptics 2",
                                            "Sound: On, Vibration: Off", "vibration muted", "haptics 3"}));
  // Heard clicks: Pause, Settings, the press that turns sound off (its click comes first), and the
  // last press, which finds sound on again; the vibration press and the press that turns sound
  // back on are made while it is off.
  EXPECT_EQ(Count("button"), 4);
  // Kept in the preferences file: sound and vibration off, music as it was (on, not written).
  const auto kept = nlohmann::json::parse(std::ifstream(dataDir() / "run0" / "preferences.json"), nullptr, false);
  ASSERT_TRUE(kept.is_object());
  EXPECT_EQ(kept.value("Settings.Sound", -1), 0);
  EXPECT_EQ(kept.value("Settings.Vibration", -1), 0);
  EXPECT_FALSE(kept.contains("Settings.Music"));
}
