#pragma once
// Links the player record to the publisher services (analytics level counter, the user
// tracker's save on pause and quit). SaveMaster::LoadAll makes the link.

namespace game::core {

void LinkPlayerRecordToPublisher();

}  // namespace game::core
