#pragma once
// The chains of steps that reload the level once it has been played (the start-up chain is
// built by AppStarter). Each builds a new sequence and starts it at once.

namespace game::flow {

// After a win or a defeat: services, the level the record points at, its reveal, ready, play.
void StartLevelReload();
// From the test screen: the current level again, forced, without registering the services.
void StartForcedLevelReload();

}  // namespace game::flow
