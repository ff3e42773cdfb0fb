#pragma once
// The merge board's templates and level objects.
//
// RegisterMergeTemplates() registers the tile ("GridTile"), one item per kind ("Item_Weapon",
// "Item_Ammo", "Item_Magazine": a model per level, bigger and brighter, and a level label), one
// shop button per kind ("ShopButton_Weapon", ... with a price text and an icon of its kind),
// the effects ("FX_Merge", "FX_Wave", "FX_Fireworks") and the floating text ("Text3D_Floating").
// AddMergeToLevel(scene) adds the GridSystem, which builds the board and the shop row (weapons,
// ammunition, magazines from column 0 to 2) in the level scene when the level starts, and the
// FXSystem. Both are singletons kept across scene loads: a level loaded after the first one adds
// neither again, and has the kept grid build a fresh board in the new level scene.

#include <array>
#include <string_view>

namespace platform {
class Scene;
}

namespace content::merge {

inline constexpr std::string_view kTileTemplate = "GridTile";
// By ITEM_TYPE: weapon, ammunition, magazine.
inline constexpr std::array<std::string_view, 3> kItemTemplates{"Item_Weapon", "Item_Ammo", "Item_Magazine"};
inline constexpr std::array<std::string_view, 3> kShopTemplates{"ShopButton_Weapon", "ShopButton_Ammo",
                                                                "ShopButton_Magazine"};
inline constexpr std::string_view kMergeFxTemplate = "FX_Merge";
inline constexpr std::string_view kWaveFxTemplate = "FX_Wave";
inline constexpr std::string_view kFireworksTemplate = "FX_Fireworks";
inline constexpr std::string_view kFloatingTextTemplate = "Text3D_Floating";
inline constexpr std::string_view kGridSystemName = "GridSystem";
inline constexpr std::string_view kFXSystemName = "FXSystem";

void RegisterMergeTemplates();
void AddMergeToLevel(platform::Scene& scene);

}  // namespace content::merge
