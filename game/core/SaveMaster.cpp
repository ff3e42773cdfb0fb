/*
 * Registers the settings asset during static initialisation, links the record to the publisher
 * when the asset initialises, and loads it on request.
 */
#include "game/core/SaveMaster.h"

#include "framework/app/SingletonBootstrap.h"
#include "game/core/PublisherLink.h"
#include "platform/base/Log.h"

namespace game::core {

namespace {
[[maybe_unused]] const bool registered = framework::app::SingletonBootstrap::RegisterSettingsAsset<SaveMaster>();
}

// The return type needs its core:: prefix because inside SaveMaster the plain name means this
// function.
core::PlayerSave* SaveMaster::PlayerSave() {
  SaveMaster* master = Instance();
  return master ? &master->playerSave : nullptr;
}

void SaveMaster::OnInitialize() { LinkPlayerRecordToPublisher(); }

void SaveMaster::LoadAll() {
  core::PlayerSave* record = PlayerSave();
  if (!record) {
    platform::Log::Error("[Save] SaveMaster is missing: the player record cannot be loaded");
    return;
  }
  record->Load();
}

}  // namespace game::core
