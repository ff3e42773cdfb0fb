/*
 * Brings the application up in a fixed order: engine settings, analytics, saves, modules, then a
 * chain of handlers started directly or from the splash screen's callback. BeforeSceneLoad has to
 * run earlier, because GameLoadHandler reads the PlayerContext it fills in. The state is static
 * and outlives any one component, so ResetStatics has to clear it before another run in the same
 * process.
 */
#include "game/flow/AppStarter.h"

#include "framework/publisher/AnalyticsService.h"

#include "framework/app/SplashScreen.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceInitHandler.h"
#include "game/flow/Handlers.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"

namespace game::flow {

using framework::app::FrameworkSequence;
using framework::app::FrameworkSettings;

bool AppStarter::AreServicesLoaded = false;
std::shared_ptr<PlayerContextInfo> AppStarter::PlayerContext;

namespace {
std::unique_ptr<framework::app::ModuleLoader>& Loader() {
  static std::unique_ptr<framework::app::ModuleLoader> loader;
  return loader;
}
std::shared_ptr<FrameworkSequence>& Startup() {
  static std::shared_ptr<FrameworkSequence> sequence;
  return sequence;
}
// The initialiser runs for its side effect, registering ResetStatics; the bool only gives it
// something to initialise.
const bool s_reset = platform::StaticResets::Register([] { AppStarter::ResetStatics(); });
}  // namespace

void AppStarter::ResetStatics() {
  AreServicesLoaded = false;
  PlayerContext.reset();
  Loader().reset();
  Startup().reset();
  // This flag belongs to the first handler of the chain. Left set, it would make the next run's
  // AppStartHandler stop without continuing.
  AppStartHandler::_isDone = false;
}

std::shared_ptr<FrameworkSequence> AppStarter::StartupSequence() { return Startup(); }

void AppStarter::BeforeSceneLoad() {
  platform::Log::Info("[FRAMEWORK] Initialise Framework...");
  auto context = std::make_shared<PlayerContextInfo>();
  context->IsEditor = false;
  platform::Engine* engine = platform::Engine::Current();
  context->StartingScene = engine ? engine->scenes().GetActiveScene() : nullptr;
  context->FromStartScene = true;
  PlayerContext = context;
}

void AppStarter::LoadServices() {
  // A repeated Initialise skips only the analytics start; saves and modules are loaded again.
  if (AreServicesLoaded) {
    platform::Log::Info("Services are already loaded");
    return;
  }
  framework::publisher::AnalyticsService::StartAnalytics();
  AreServicesLoaded = true;
}

void AppStarter::LoadSaves() { core::SaveMaster::LoadAll(); }

// False means no loader was ever made. The loader stays in place after unloading, so a later call
// returns true again.
bool AppStarter::UnloadModules() {
  if (!Loader()) return false;
  Loader()->UnloadAll();
  return true;
}

void AppStarter::LoadModules(const std::shared_ptr<framework::app::AppStartConfig>& config) {
  // The old modules are unloaded before their loader is replaced. A null config gives a loader
  // with an empty module list.
  if (Loader()) UnloadModules();
  Loader() = std::make_unique<framework::app::ModuleLoader>(config ? config->Modules()
                                                                   : std::vector<framework::app::Module>{});
  Loader()->LoadAll();
}

void AppStarter::Initialise(bool skipSplashScreen) {
  platform::Engine* engine = platform::Engine::Current();
  if (engine) {
    engine->SetTargetFrameRate(FrameworkSettings::TargetFrameRate());
    engine->SetSleepTimeout(FrameworkSettings::ScreenSleepMode());
  }
  LoadServices();
  // Saves come before the chain, whose first step counts the session in the player record.
  LoadSaves();
  LoadModules(FrameworkSettings::StarterModuleConfig());

  auto sequence = FrameworkSequence::Create();
  sequence->Next(std::make_unique<AppStartHandler>())
      .Next(std::make_unique<core::ServiceInitHandler>())
      .Next(std::make_unique<GameLoadHandler>(false))
      .Next(std::make_unique<LevelLoadedHandler>())
      .Next(std::make_unique<ReadyToPlayHandler>())
      .Next(std::make_unique<StartPlayingHandler>());
  // Stored before the start, so StartupSequence already returns this chain while its first steps
  // run.
  Startup() = sequence;

  framework::app::SplashScreen* splash = framework::app::SplashScreen::Instance();
  if (skipSplashScreen || !splash) {
    sequence->Start();
    return;
  }
  // The lambda holds its own shared pointer, which keeps the sequence alive until the splash
  // screen calls back.
  splash->Show([sequence] { sequence->Start(); });
}

}  // namespace game::flow
