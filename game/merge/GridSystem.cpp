/*
 * Builds a board of tiles and a row of shop buttons under two root objects, then places new items
 * on free tiles. Creation subscribes to the create and shake channels, copies the item templates
 * into three fixed slots and builds the board. A create event scans for the first free tile,
 * instantiates an item there and links tile and item in both directions. Tiles sit in one flat
 * array of refs in which a slot may be empty, so lookups can give null and callers test for it.
 */
#include "game/merge/GridSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/core/GridEvents.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemView.h"
#include "game/merge/ItemViewModel.h"
#include "game/merge/ShopButton.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace game::merge {

namespace {

// The wait comes before each hop and is shorter than the hop itself, so neighbouring hops overlap.
// On a 3 x 3 board the ninth hop starts after about 9 * 0.04 = 0.36 s and ends near 0.66 s.
constexpr float kShakeDelay = 0.04f;
constexpr float kShakeJumpPower = 0.25f;
constexpr float kShakeDuration = 0.3f;

// Takes the list by value so that the strings can be moved into the templates instead of copied.
std::vector<platform::ObjectTemplate> ToTemplates(std::vector<std::string> names) {
  std::vector<platform::ObjectTemplate> templates;
  templates.reserve(names.size());
  for (std::string& name : names) templates.push_back({std::move(name)});
  return templates;
}

}  // namespace

// Initialize copies this list into _itemTemplates once, so names set after creation do not reach
// CreatItem, not even through a later BuildBoard.
void GridSystem::SetItemsViewModels(std::vector<std::string> names) { _itemsViewModels = ToTemplates(std::move(names)); }

// Read directly by BuildShop, so a changed list takes effect at the next BuildBoard.
void GridSystem::SetShopTemplates(std::vector<std::string> names) { _shopTemplates = ToTemplates(std::move(names)); }

void GridSystem::SetBoardScene(platform::Scene* scene) { _boardScene.Reset(scene); }

void GridSystem::OnSingletonCreate() { Initialize(); }

// Dropping the connections ends both subscriptions, so no event calls into a grid that is going
// away.
void GridSystem::OnSingletonDestroy() {
  _connections.clear();
}

void GridSystem::Initialize() {
  if (_xSize < 0 || _zSize < 0) {
    platform::Assert::Fail(
        fmt::format("[Grid] The board size {} x {} is negative; the board stays empty", _xSize, _zSize));
    // The sizes are clamped before BuildBoard casts them to size_t, where a negative value would
    // turn into an enormous allocation. A size of zero is allowed and gives no tiles.
    _xSize = std::max(_xSize, 0);
    _zSize = std::max(_zSize, 0);
  }
  _connections.emplace_back(core::GridEvents::onCreateNewItem.Subscribe(this, &GridSystem::CreateInGameItem));
  _connections.emplace_back(core::GridEvents::onShakeGrid.Subscribe(this, &GridSystem::GridShake));

  if (_itemsViewModels.size() < _itemTemplates.size())
    platform::Log::Errorf(
        "[Grid] {} item templates are set, three are needed (weapon, ammunition, magazine); the missing kinds cannot be "
        "created",
        _itemsViewModels.size());
  // Bounded by both lengths: entries past the third are ignored, and slots without an entry keep
  // their empty name, which CanCreateItem later reports.
  for (size_t k = 0; k < _itemTemplates.size() && k < _itemsViewModels.size(); ++k)
    _itemTemplates[k] = _itemsViewModels[k];

  BuildBoard();
}

void GridSystem::BuildBoard() {
  // The refs may already be empty, on the first build or when the old scene took the roots with
  // it.
  if (platform::SceneObject* old = _gridRoot.Get()) platform::Destroy(old);
  if (platform::SceneObject* old = _shopRoot.Get()) platform::Destroy(old);
  // Sized before the scene is looked up, so that even without a scene the old tiles are forgotten
  // and lookups find empty slots. The factors are widened first, so the product is not computed in
  // 32 bits.
  _tilesArray.assign(static_cast<size_t>(_xSize) * static_cast<size_t>(_zSize), {});
  platform::Scene* scene = _boardScene.Get();
  if (!scene) {
    platform::Engine* engine = GetEngine();
    scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  }
  if (!scene) {
    platform::Log::Error("[Grid] There is no scene to build the board in");
    return;
  }
  BuildGrid(*scene);
  BuildShop(*scene);
}

void GridSystem::BuildGrid(platform::Scene& scene) {
  platform::SceneObject& root = scene.CreateObject(kGridRootName);
  _gridRoot.Reset(&root);
  for (int32_t i = 0; i < _xSize; ++i) {
    for (int32_t j = 0; j < _zSize; ++j) {
      platform::SceneObject* object = _gridTileTemplate.Instantiate(&root);
      GridTile* tile = object ? object->GetComponent<GridTile>() : nullptr;
      if (!tile) {
        platform::Assert::Fail(fmt::format("[Grid] The tile template \"{}\" gives no GridTile; tile ({}, {}) is missing",
                                           _gridTileTemplate.name, i, j));
        // The useless object is removed and its slot stays empty; the scans and lookups then skip
        // that place while the other tiles keep their indices.
        if (object) platform::Destroy(object);
        continue;
      }
      object->transform().SetLocalPosition(
          {static_cast<float>(i) * _positionShifting, 0, static_cast<float>(j) * _positionShifting});
      tile->Initialize();
      // With _zSize 3, tile (2, 1) goes to index 2 * 3 + 1 = 7.
      _tilesArray[static_cast<size_t>(i * _zSize + j)].Reset(tile);
    }
  }
}

void GridSystem::BuildShop(platform::Scene& scene) {
  platform::SceneObject& root = scene.CreateObject(kShopRootName);
  _shopRoot.Reset(&root);
  for (int32_t k = 0; k < _xSize; ++k) {
    if (static_cast<size_t>(k) >= _shopTemplates.size()) {
      platform::Log::Errorf("[Grid] No shop template for column {} ({} set); that column has no button", k,
                            _shopTemplates.size());
      // Later columns would fail the same test, so each one gets its own log line.
      continue;
    }
    platform::SceneObject* object = _shopTemplates[static_cast<size_t>(k)].Instantiate(&root);
    if (!object) continue;
    object->transform().SetLocalPosition({static_cast<float>(k), 0, -1});
    if (ShopButton* button = object->GetComponent<ShopButton>()) button->Initialize();
    else platform::Assert::Fail("[Grid] The shop template \"" + _shopTemplates[static_cast<size_t>(k)].name +
                                "\" has no ShopButton");
  }
}

GridTile* GridSystem::TileAt(int32_t i, int32_t j) const {
  // Both coordinates are checked, not just the final index: on a 3 x 3 board (0, 3) would give
  // index 3, which is tile (1, 0).
  if (i < 0 || j < 0 || i >= _xSize || j >= _zSize) return nullptr;
  const size_t index = static_cast<size_t>(i * _zSize + j);
  // The array keeps the size of the last build, while SetSize may have changed the dimensions
  // since; this check covers that gap.
  return index < _tilesArray.size() ? _tilesArray[index].Get() : nullptr;
}

// A slot without a tile does not count as free, which matches the scan in CreateInGameItem.
bool GridSystem::IsAnyEmptyTile() const {
  for (const platform::Ref<GridTile>& tile : _tilesArray)
    if (tile && tile->IsEmpty()) return true;
  return false;
}

int32_t GridSystem::TileIndex(float coordinate, int32_t size) const {
  // With no size the upper bound below would be -1, less than the lower bound, which std::clamp
  // does not allow. TileAt then rejects index 0.
  if (size <= 0) return 0;
  // Round half to even (the default floating-point rounding mode), clamped in float first so
  // that far-off or non-finite positions still map onto the board.
  const float rounded = std::isnan(coordinate) ? 0.0f : std::nearbyint(coordinate);
  // For size 3, 1.4 gives 1, 2.5 rounds to 2, and 7.8 rounds to 8 and is clamped to 2.
  return static_cast<int32_t>(std::clamp(rounded, 0.0f, static_cast<float>(size - 1)));
}

GridTile* GridSystem::GetTile(float x, float z) const { return TileAt(TileIndex(x, _xSize), TileIndex(z, _zSize)); }

void GridSystem::SetTileToEmpty(GridTile& tile) { tile.ResetTile(); }

// Both writes are needed, because GridTile::IsEmpty is true when either the flag is set or the
// item is missing. The item's own previousTile is left to the caller.
void GridSystem::SetItemToTile(GridTile& tile, ItemViewModel& item) {
  tile.SetItemViewModel(&item);
  tile.SetIsEmpty(false);
}

// The inner loop runs along j, so (0, 0), (0, 1), (0, 2) are tried before (1, 0). The search ends
// at the first free tile even if creation fails there, and a full board leaves the event without
// effect.
void GridSystem::CreateInGameItem(core::ITEM_TYPE type) {
  for (int32_t i = 0; i < _xSize; ++i) {
    for (int32_t j = 0; j < _zSize; ++j) {
      GridTile* tile = TileAt(i, j);
      if (!tile || !tile->IsEmpty()) continue;
      CreatItem(i, j, type);
      return;
    }
  }
}

bool GridSystem::CanCreateItem(core::ITEM_TYPE type) const {
  const auto kind = static_cast<size_t>(type);
  if (kind < _itemTemplates.size() && !_itemTemplates[kind].name.empty()) return true;
  platform::Log::Errorf("[Grid] No item template for kind {}; no item is created", static_cast<int>(type));
  return false;
}

ItemViewModel* GridSystem::CreatItem(int32_t i, int32_t j, core::ITEM_TYPE type) {
  // Checked before the slot is indexed, since a type outside the array would read past its end.
  if (!CanCreateItem(type)) return nullptr;
  const auto kind = static_cast<size_t>(type);
  platform::SceneObject* object = _itemTemplates[kind].Instantiate();
  if (!object) return nullptr;
  ItemViewModel* item = object->GetComponent<ItemViewModel>();
  GridTile* tile = TileAt(i, j);
  if (!item || !tile) {
    platform::Assert::Fail("[Grid] The item template \"" + _itemTemplates[kind].name + "\" has no ItemViewModel");
    // Nothing refers to the new object yet, so it has to be destroyed here or it would stay in the
    // scene.
    platform::Destroy(object);
    return nullptr;
  }
  // Must come before the lines below: it finds the view that itemView() returns, and it resets the
  // item model, which would wipe a previousTile set earlier.
  item->Initialize();
  if (ItemView* view = item->itemView()) view->SetPosition(tile->GetPosition());
  else object->transform().SetPosition(tile->GetPosition());
  // The item's half of the link. A failed drop uses it to send the item home, and a successful
  // move uses it to free the old tile.
  item->itemModel().previousTile.Reset(tile);
  SetItemToTile(*tile, *item);
  return item;
}

void GridSystem::GridShake() { StartRoutine(GridShakeEnum()); }

platform::Routine GridSystem::GridShakeEnum() {
  for (int32_t i = 0; i < _xSize; ++i) {
    for (int32_t j = 0; j < _zSize; ++j) {
      // The tile is looked up after the wait, not before, because the board may be rebuilt while
      // the routine is suspended.
      co_await platform::WaitSeconds{kShakeDelay};
      if (GridTile* tile = TileAt(i, j)) {
        platform::Transform& t = tile->transform();
        // The jump's target is the tile's current position, so it hops in place.
        platform::tween::LocalJump(t, t.LocalPosition(), kShakeJumpPower, 1, kShakeDuration)
            .SetEase(platform::Ease::OutSine);
      }
    }
  }
}

}  // namespace game::merge
