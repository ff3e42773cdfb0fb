/*
 * Holds steps of the start-up chain, from counting the session through loading and revealing a
 * level to the start of play. Each step does its work in Execute and hands over by calling
 * Continue, either directly or from a callback once a load, a screen transition or a touch has
 * happened. A step that returns without arranging that call halts the chain, which is how a level
 * that cannot be loaded is handled. The steps share no objects of their own; they reach the
 * screens, the save record and the game systems through global instances, and mostly skip those
 * that are absent.
 */
#include "game/flow/Handlers.h"

#include "framework/app/BuildSetting.h"
#include "framework/app/FrameworkSettings.h"
#include "framework/app/SceneLoadingScreen.h"
#include "framework/app/SplashScreen.h"
#include "framework/input/TouchInputHandler.h"
#include "framework/loader/LevelSequence.h"
#include "framework/loader/LoaderManager.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/Transitioner.h"
#include "framework/publisher/AnalyticsService.h"
#include "game/core/ISoundService.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceDI.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "game/flow/AppStarter.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/StaticResets.h"

#include <fmt/format.h>

namespace game::flow {

using framework::app::SceneLoadingScreen;

bool AppStartHandler::_isDone = false;

// constinit guarantees constant initialization, so the signal is ready before dynamic initializers
// in other source files run.
constinit platform::Signal<const std::string&> GameLoadHandler::onNoLevel{"GameLoadHandler.onNoLevel", platform::SignalPolicy::CallPresent};

namespace {
// The variable exists only so that registration runs during static initialization; the registered
// reset drops the signal's listeners.
[[maybe_unused]] const bool s_noLevelReset =
    platform::StaticResets::Register([] { GameLoadHandler::onNoLevel.Clear(); });

std::string Missing(std::string_view what, std::string_view resourceName) {
  std::string text = std::string(what) + " \"" + std::string(resourceName) + "\" is missing";
  const std::filesystem::path path = platform::SettingsAssets::PathOf(resourceName);
  // An empty path means the name could not be placed inside the assets folder, so the text names
  // that folder instead of a file.
  text += path.empty() ? " (not a name inside the assets folder " + platform::SettingsAssets::Root().string() + ")"
                       : " (looked for " + path.string() + ")";
  return text;
}
}  // namespace

// Repeats the lookups of Execute in the same order and reports the first that fails, so the
// message names the cause and not its consequences. The result is empty when every lookup
// succeeds.
std::string GameLoadHandler::WhyNoLevel(int32_t sceneToLoad) {
  using framework::app::FrameworkSettings;
  const FrameworkSettings* framework = FrameworkSettings::Instance();
  if (!framework) return Missing("the settings asset", FrameworkSettings::AssetAttribute.Filename());
  auto settings = FrameworkSettings::SceneSettings();
  if (!settings) return Missing("the scene settings asset", framework->_sceneSettings);
  auto sequence = framework::loader::LevelSequence::Load(settings->LevelSequenceName());
  if (!sequence) return Missing("the level sequence asset", settings->LevelSequenceName());
  if (!sequence->GetLevel(sceneToLoad))
    return fmt::format("the level sequence \"{}\" has no level {} ({})", settings->LevelSequenceName(), sceneToLoad,
                       platform::SettingsAssets::PathOf(settings->LevelSequenceName()).string());
  return {};
}

void AppStartHandler::Execute() {
  // A second run also skips Continue, so the session is counted once and the repeated chain goes
  // no further.
  if (_isDone) {
    platform::Log::Error("Do not use twice per session, aborting...");
    return;
  }
  _isDone = true;
  platform::Log::Info("App start");
  // Without a save record the session goes uncounted, but the chain still continues.
  if (core::PlayerSave* save = core::SaveMaster::PlayerSave()) {
    save->CountSession();
    save->LastTimePlayed.Set(core::SerializedDate::Now());
    save->Save();
  }
  Continue();
}

void GameLoadHandler::Execute() {
  platform::Log::Info("Game Load");
  // The loading screen goes up before the splash screen is disposed of, so the one takes over from
  // the other without a gap.
  if (SceneLoadingScreen* screen = SceneLoadingScreen::Instance()) screen->Show();
  framework::app::SplashScreen::Dispose();
  const auto& context = AppStarter::PlayerContext;
  // A level is loaded when a reload is forced or the run began in the start scene. A missing
  // context counts as not having begun there, and the step then passes straight on.
  if (!_forceLevelReload && !(context && context->FromStartScene)) {
    Continue();
    return;
  }
  auto settings = framework::app::FrameworkSettings::SceneSettings();
  auto sequence = settings ? framework::loader::LevelSequence::Load(settings->LevelSequenceName()) : nullptr;
  core::PlayerSave* save = core::SaveMaster::PlayerSave();
  // Without a save record, level 0 is requested.
  const int32_t sceneToLoad = save ? save->SceneToLoad : 0;
  auto content = sequence ? sequence->GetLevel(sceneToLoad) : nullptr;
  if (!content) {
    const std::string why = "No level to load: " + WhyNoLevel(sceneToLoad);
    platform::Log::Error("[Framework] " + why);
    // Continue is not called on this path: the chain stops and listeners receive the same reason
    // that was logged.
    onNoLevel.Raise(why);
    return;
  }
  framework::loader::LoaderManager* loader = framework::loader::LoaderManager::Instance();
  if (!loader) {
    platform::Log::Error("[Framework] No LoaderManager in any scene: the level cannot be loaded");
    return;
  }
  // Continue waits for the loaded callback, which captures this handler, so the handler must live
  // until loading ends. The progress callback looks the screen up on each call and does nothing
  // when there is none.
  loader->Load(
      content, nullptr,
      [](float progress) {
        if (SceneLoadingScreen* screen = SceneLoadingScreen::Instance()) screen->UpdateProgress(progress);
      },
      [this](const std::shared_ptr<framework::loader::ContentData>&) { Continue(); });
}

void LevelLoadedHandler::Execute() {
  using framework::menus::Transitioner;
  Transitioner* transitioner = Transitioner::Instance();
  if (!transitioner) {
    // Without a screen transition the level is revealed at once.
    if (SceneLoadingScreen* screen = SceneLoadingScreen::Instance()) screen->Hide();
    Continue();
    return;
  }
  // Cover the screen, take the loading screen away behind the cover, uncover the level.
  transitioner->Close([this] {
    if (SceneLoadingScreen* screen = SceneLoadingScreen::Instance()) screen->Hide();
    // The transitioner is looked up again because this runs later, when the one that closed may be
    // gone. Without it the chain still continues instead of waiting for an opening that never
    // comes.
    if (Transitioner* cover = Transitioner::Instance()) cover->Open([this] { Continue(); });
    else Continue();
  });
}

// Execute returns without continuing; the subscribed touch does that through FirstInput, so the
// level is set up while the game waits for the player.
void ReadyToPlayHandler::Execute() {
  using framework::input::TouchInputHandler;
  if (TouchInputHandler* touch = TouchInputHandler::INSTANCE.Get()) touch->SetActive(true);
  TouchInputHandler::TOUCH_MANAGER().OnNextDown.Subscribe(
      [this](const framework::input::FingerTouch& finger) { FirstInput(finger); });
  ShowTestMenu();
  // The money counter of play, into which the coins of kills fly.
  if (framework::menus::MenuManager* manager = framework::menus::MenuManager::Instance())
    if (framework::menus::Menu* menu = manager->LoadMenu("MenuCurrencyInfo")) menu->Show(false);
  if (const auto& sounds = core::ServiceDI::Implementation<core::ISoundService>::ServiceInstance()) sounds->PlayMusic("music");
  // The gunner is created before the waves start, because a zombie takes its target from the
  // player factory once, on entering its walking state.
  CreatePlayer();
  StartEnemyFactory();
  InitSystems();
}

void ReadyToPlayHandler::ShowTestMenu() {
  // A development aid: a player's build never shows it.
  if (!framework::app::BuildSetting::ShowsDevelopmentAids()) return;
  if (framework::menus::MenuManager* manager = framework::menus::MenuManager::Instance())
    // Without the input block of a transition: the level is waiting for its first touch.
    if (framework::menus::Menu* menu = manager->LoadMenu("TestMenu")) menu->Show(false);
}

void ReadyToPlayHandler::CreatePlayer() {
  if (player::PlayerFactory* factory = player::PlayerFactory::Instance()) {
    factory->Load();
    factory->Create({1, -0.25f, 3.5f});
  }
}

void ReadyToPlayHandler::StartEnemyFactory() {
  // This starts the wave system, not a factory. The delay before the first wave is scheduled in
  // this call, without waiting for the first touch.
  if (enemy::EnemyWaveSystem* waves = enemy::EnemyWaveSystem::Instance()) waves->Initialize();
}

void ReadyToPlayHandler::InitSystems() {
  if (player::PlayerRotationUIHandler* rotation = player::PlayerRotationUIHandler::Instance()) rotation->Initialize();
}

// Where the finger landed does not matter; the touch itself is the signal to go on.
void ReadyToPlayHandler::FirstInput(const framework::input::FingerTouch&) { Continue(); }

// Calls no Continue, so the chain goes no further from this step.
void StartPlayingHandler::Execute() {
  platform::Log::Info("Start playing");
  framework::publisher::AnalyticsService::OnLevelStart();
}

}  // namespace game::flow
