/*
 * Hands the publisher link two callbacks, which look the record up on each call instead of keeping
 * a pointer, so a missing SaveMaster gives level 0 and no save.
 */
#include "game/core/PublisherLink.h"

#include "framework/publisher/PlayerRecordLink.h"
#include "game/core/SaveMaster.h"

namespace game::core {

void LinkPlayerRecordToPublisher() {
  framework::publisher::PlayerRecordLink::Link(
      [] {
        const PlayerSave* record = SaveMaster::PlayerSave();
        return record ? record->LevelToLoad : 0;
      },
      [] {
        PlayerSave* record = SaveMaster::PlayerSave();
        if (!record) return;
        // The date is set before saving so that the file holds the new time.
        record->LastTimePlayed.Set(SerializedDate::Now());
        record->Save();
      });
}

}  // namespace game::core
