#pragma once
// The builders behind the merge board's templates.

#include "content/merge/MergeSettings.h"
#include "game/core/ItemType.h"
#include "platform/core/MathTypes.h"

namespace platform {
class SceneObject;
}

namespace content::merge::detail {

// The "MergeContent" settings asset, or its defaults (logged) when the file is missing.
const MergeSettings& Settings();

// The colour of an item of `type` at `level` (1-based; levels past the table keep its last look).
platform::Color ItemColor(game::core::ITEM_TYPE type, int level);
float ItemScale(int level);
int LookCount();

void BuildTile(platform::SceneObject& root);
void BuildItem(platform::SceneObject& root, game::core::ITEM_TYPE type);
void BuildShopButton(platform::SceneObject& root, game::core::ITEM_TYPE type);
// The model of an item of `type` at `level`, under `parent`, standing on its origin.
void BuildItemModel(platform::SceneObject& parent, game::core::ITEM_TYPE type, int level);

void BuildMergeFx(platform::SceneObject& root);
void BuildWaveFx(platform::SceneObject& root);
void BuildFireworks(platform::SceneObject& root);
void BuildFloatingText(platform::SceneObject& root);

}  // namespace content::merge::detail
