#pragma once
// A merge item on the board: press (vibration, pulse), drag (floating 0.4 above the board,
// confined to the drag box) and release. The release is resolved 0.05 s after the finger
// lifts, so that the gunner's drop zone, which reacts in the frame of the release, may take the
// item first. Then, on the nearest tile: an empty tile takes the item, an equal item (same
// kind and level, another tile) merges with it into the next level, anything else sends it
// back to its own tile. A won or lost level freezes the item where it is.
//
// While held, the item's tile stays reserved for it, so a purchase never lands there.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/IEquipmentItem.h"
#include "game/core/IHapticService.h"
#include "game/core/ItemType.h"
#include "game/merge/ItemInputConfig.h"
#include "game/merge/ItemModel.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/EnabledSet.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {
class Camera;
}

namespace game::merge {

class GridSystem;
class GridTile;
class ItemView;

class ItemViewModel : public platform::Component, public core::IEquipmentItem {
public:
  // The drag box; the defaults of ItemInputConfig when none is set.
  void SetInput(std::shared_ptr<ItemInputConfig> input) { _input = std::move(input); }

  ItemView* itemView() const { return _itemView.Get(); }
  ItemModel& itemModel() { return _itemModel; }
  const ItemModel& itemModel() const { return _itemModel; }
  bool CanInteract() const { return _canInteract; }

  void Initialize();
  void InteractWithPlayer() override;

  core::ITEM_TYPE EquipmentType() const override;
  int32_t EquipmentLevel() const override { return _itemModel.currentLevel; }

  static bool CheckMergePotential(const ItemViewModel& a, const ItemViewModel& b);

private:
  void OnDestroy() override;
  // Listed while enabled, for readers that ask for every item often.
  void OnEnable() override { platform::EnabledSet<ItemViewModel>::Add(*this); }
  void OnDisable() override { platform::EnabledSet<ItemViewModel>::Remove(*this); }
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerDrag(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;

  void OnLevelWin();
  void OnLevelDefeat();
  void ResolveRelease();
  void ResetAfterHold();
  void SettleOn(GridTile& tile);
  void ResolveMerge(GridTile& tile, bool potential);
  platform::Vec3 FingerWorldPosition(const platform::Vec2& screen) const;
  platform::Camera* GameCamera();
  void Vibrate(core::HapticPreset preset) const;
  void KillPulse();

  std::shared_ptr<ItemInputConfig> _input;
  ItemModel _itemModel;
  platform::Ref<ItemView> _itemView;
  platform::Ref<GridSystem> _gridSystem;
  platform::Ref<platform::Camera> _camera;
  platform::Vec3 _offset{0, 0, 0};
  float _zCoord = 0;
  std::shared_ptr<core::IHapticService> _hapticService;
  platform::Sequence _scaleShakingSequence;
  platform::Tween _settleTween;
  platform::Vec3 _startScale{1, 1, 1};
  bool _canInteract = true;
  bool _initialized = false;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::merge
