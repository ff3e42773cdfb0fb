#pragma once
// The game's start-up and reload steps.

#include <cstdint>
#include <string>

#include "framework/app/FrameworkHandler.h"
#include "framework/input/FingerTouch.h"
#include "platform/base/Signal.h"

namespace game::flow {

// Once per run: counts the session and saves the player record.
class AppStartHandler : public framework::app::FrameworkHandler {
public:
  static bool _isDone;
  void Execute() override;
};

// Shows the loading screen and loads the level the player record points at. When the designer
// data names no level it can load, it logs which asset is missing and where it was looked for,
// raises onNoLevel with that text and stops the chain.
class GameLoadHandler : public framework::app::FrameworkHandler {
public:
  explicit GameLoadHandler(bool forceLevelReload) : _forceLevelReload(forceLevelReload) {}
  void Execute() override;

  static platform::Signal<const std::string&> onNoLevel;
  // What keeps the level of `sceneToLoad` from loading, or empty when it can be loaded.
  static std::string WhyNoLevel(int32_t sceneToLoad);

private:
  bool _forceLevelReload;
};

// Reveals the loaded level (through the screen transition when there is one).
class LevelLoadedHandler : public framework::app::FrameworkHandler {
public:
  void Execute() override;
};

// Prepares the level and waits for the player's first touch.
class ReadyToPlayHandler : public framework::app::FrameworkHandler {
public:
  void Execute() override;

private:
  // The test screen, by ID through the menu manager (when the game has one), in a Development
  // build only.
  void ShowTestMenu();
  void CreatePlayer();
  void StartEnemyFactory();
  void InitSystems();
  void FirstInput(const framework::input::FingerTouch& finger);
};

// The last step: play starts.
class StartPlayingHandler : public framework::app::FrameworkHandler {
public:
  void Execute() override;
};

}  // namespace game::flow
