/*
 * Builds the two reload chains from one shared recipe that differs only in the services step and
 * the forced flag.
 */
#include "game/flow/ReloadChains.h"

#include <memory>

#include "framework/app/FrameworkSequence.h"
#include "game/core/ServiceInitHandler.h"
#include "game/flow/Handlers.h"

namespace game::flow {

namespace {

void StartFrom(bool withServices, bool forceReload) {
  auto sequence = framework::app::FrameworkSequence::Create();
  if (withServices) sequence->Next(std::make_unique<core::ServiceInitHandler>());
  sequence->Next(std::make_unique<GameLoadHandler>(forceReload))
      .Next(std::make_unique<LevelLoadedHandler>())
      .Next(std::make_unique<ReadyToPlayHandler>())
      .Next(std::make_unique<StartPlayingHandler>());
  sequence->Start();
}

}  // namespace

// Not forced, so GameLoadHandler still consults the player context before loading.
void StartLevelReload() { StartFrom(true, false); }
// Forced, so the level is loaded whatever the context says.
void StartForcedLevelReload() { StartFrom(false, true); }

}  // namespace game::flow
