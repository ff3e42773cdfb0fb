#pragma once
// One tile of the merge board: whether an item stands on it, which one, and the little effect
// played when an item is set down on it.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleEffect;
}

namespace game::merge {

class ItemViewModel;

class GridTile : public platform::Component {
public:
  void SetTileParticles(platform::ParticleEffect* particles);

  // An item that was destroyed counts as absent.
  bool IsEmpty() const { return _isEmpty || !_itemViewModel; }
  void SetIsEmpty(bool isEmpty) { _isEmpty = isEmpty; }
  // The item standing on the tile, or null.
  ItemViewModel* itemViewModel() const { return _itemViewModel.Get(); }
  void SetItemViewModel(ItemViewModel* item);

  platform::Vec3 GetPosition() const;
  void Initialize();
  void ResetTile();
  void VisualFeedback();

private:
  platform::Ref<platform::ParticleEffect> _tileParticles;
  platform::Ref<ItemViewModel> _itemViewModel;
  bool _isEmpty = true;
};

}  // namespace game::merge
