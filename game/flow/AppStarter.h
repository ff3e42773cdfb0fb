#pragma once
// The application start: placed in the start scene, it configures the run from the framework
// settings, loads services, saves and start-up modules, and runs the start-up chain (after the
// splash screen, when there is one).

#include <memory>
#include <string>

#include "framework/app/FrameworkSequence.h"
#include "framework/app/FrameworkSettings.h"
#include "framework/app/ModuleLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace game::flow {

struct PlayerContextInfo {
  bool IsEditor = false;
  bool FromStartScene = true;
  platform::Ref<platform::Scene> StartingScene;
};

class AppStarter : public platform::Component {
public:
  static bool AreServicesLoaded;
  static std::shared_ptr<PlayerContextInfo> PlayerContext;

  // Once, before the first scene of the run is loaded.
  static void BeforeSceneLoad();
  static void Initialise(bool skipSplashScreen);
  static void LoadServices();
  static void LoadSaves();
  static void LoadModules(const std::shared_ptr<framework::app::AppStartConfig>& config);
  static bool UnloadModules();
  // The start-up chain of the last Initialise (tests look at it).
  static std::shared_ptr<framework::app::FrameworkSequence> StartupSequence();

  static void ResetStatics();

private:
  void OnStart() override { Initialise(false); }
};

}  // namespace game::flow
