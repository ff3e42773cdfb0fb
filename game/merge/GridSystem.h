#pragma once
// The merge board: a grid of tiles lying flat in front of the gunner (column i at x = i, row j
// at z = j with the default spacing) and a row of shop buttons one unit in front of row 0, both
// built when the grid is created. New items go to the first free tile, column by column, front
// to back. Any world position maps to the nearest tile (ties to even, clamped to the board).
//
// The board (roots, tiles, buttons) is built in the board scene: the level scene that brought
// the grid when the content says so, else the scene active at creation, so that it goes away
// with the level. A grid kept from an earlier level is given the new level's scene and builds
// a fresh board there (BuildBoard): new tiles, and buttons back at their starting price.
//
// Designer data is set before creation. Short template lists are logged and leave the
// operation that needs them undone: a column without a shop template gets no button, a kind
// without an item template cannot be bought.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/Singleton.h"
#include "game/core/ItemType.h"
#include "platform/base/Signal.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace game::merge {

class GridTile;
class ItemViewModel;

class GridSystem : public framework::app::Singleton<GridSystem> {
public:
  static constexpr const char* kGridRootName = "Grid_root";
  static constexpr const char* kShopRootName = "Shop_root";

  void SetGridTileTemplate(std::string name) { _gridTileTemplate.name = std::move(name); }
  void SetSize(int32_t xSize, int32_t zSize) {
    _xSize = xSize;
    _zSize = zSize;
  }
  void SetPositionShifting(float shifting) { _positionShifting = shifting; }
  // The scene the board is built in; the active scene when unset.
  void SetBoardScene(platform::Scene* scene);
  // Index 0 weapon, 1 ammunition, 2 magazine.
  void SetItemsViewModels(std::vector<std::string> names);
  // One per column, by column index.
  void SetShopTemplates(std::vector<std::string> names);

  int32_t xSize() const { return _xSize; }
  int32_t zSize() const { return _zSize; }
  float positionShifting() const { return _positionShifting; }

  bool IsAnyEmptyTile() const;
  // False (logged) when the designer data holds no item template for `type`.
  bool CanCreateItem(core::ITEM_TYPE type) const;
  // The tile nearest to world (x, z); null only when the board has no tiles.
  GridTile* GetTile(float x, float z) const;
  void SetTileToEmpty(GridTile& tile);
  void SetItemToTile(GridTile& tile, ItemViewModel& item);

  // Builds the tiles and the shop row in the board scene, replacing a board built earlier.
  // Runs at creation; the content calls it again for a grid kept from an earlier level.
  void BuildBoard();

  // GridEvents.onCreateNewItem: a level-1 item of `type` on the first free tile.
  void CreateInGameItem(core::ITEM_TYPE type);
  // GridEvents.onShakeGrid: a ripple of hops over the tiles.
  void GridShake();

private:
  void OnSingletonCreate() override;
  void OnSingletonDestroy() override;

  void Initialize();
  void BuildGrid(platform::Scene& scene);
  void BuildShop(platform::Scene& scene);
  ItemViewModel* CreatItem(int32_t i, int32_t j, core::ITEM_TYPE type);
  GridTile* TileAt(int32_t i, int32_t j) const;
  int32_t TileIndex(float coordinate, int32_t size) const;
  platform::Routine GridShakeEnum();

  platform::ObjectTemplate _gridTileTemplate;
  int32_t _xSize = 3;
  int32_t _zSize = 3;
  float _positionShifting = 1;
  std::vector<platform::ObjectTemplate> _itemsViewModels;
  std::array<platform::ObjectTemplate, 3> _itemTemplates;
  std::vector<platform::ObjectTemplate> _shopTemplates;
  // Column-major: tile (i, j) at i * _zSize + j.
  std::vector<platform::Ref<GridTile>> _tilesArray;
  platform::Ref<platform::Scene> _boardScene;
  platform::Ref<platform::SceneObject> _gridRoot;
  platform::Ref<platform::SceneObject> _shopRoot;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::merge
