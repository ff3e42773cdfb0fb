/*
 * Keeps the hub's JSON and its resolved description in step, beside the level list that the base
 * class resolves first.
 */
#include "framework/loader/LevelSequenceByLoopAndHub.h"

namespace framework::loader {

void LevelSequenceByLoopAndHub::SetHub(std::shared_ptr<ContentData> hub) {
  _hubData = std::move(hub);
  _hubDataJson = LevelJson(_hubData);
}

void LevelSequenceByLoopAndHub::OnAfterLoad() {
  LevelSequenceByLoop::OnAfterLoad();
  _hubData = ResolveLevel(_hubDataJson, "_hubData");
}

}  // namespace framework::loader
