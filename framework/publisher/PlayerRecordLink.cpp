/*
 * Holds two functions supplied by the game and forwards level reads and save requests to them.
 * Each is checked separately, and a missing one leads to a shared warning and a harmless default.
 */
#include "framework/publisher/PlayerRecordLink.h"

#include "platform/base/Log.h"
#include "platform/core/StaticResets.h"

namespace framework::publisher {
namespace {

struct LinkState {
  PlayerRecordLink::LevelSource level;
  PlayerRecordLink::Saver saver;
  bool warned = false;
};

LinkState& State() {
  static LinkState state;
  return state;
}

const bool s_reset = platform::StaticResets::Register([] { State() = LinkState{}; });

void WarnUnlinked() {
  // The flag is shared by both calls, so a missing level source and a missing saver give one
  // warning together.
  if (State().warned) return;
  State().warned = true;
  platform::Log::Warning("[FRAMEWORK] No player record is linked to the publisher services");
}

}  // namespace

void PlayerRecordLink::Link(LevelSource levelToLoad, Saver saveWithLastTimePlayed) {
  // Replaces the whole state, so a new link drops both old functions and allows the warning again.
  State() = LinkState{std::move(levelToLoad), std::move(saveWithLastTimePlayed), false};
}

// Looks at the level source alone; the saver can still be empty when this is true.
bool PlayerRecordLink::IsLinked() { return static_cast<bool>(State().level); }

int32_t PlayerRecordLink::LevelToLoad() {
  if (!State().level) {
    WarnUnlinked();
    return 0;
  }
  return State().level();
}

void PlayerRecordLink::SaveWithLastTimePlayed() {
  if (!State().saver) {
    WarnUnlinked();
    return;
  }
  State().saver();
}

}  // namespace framework::publisher
