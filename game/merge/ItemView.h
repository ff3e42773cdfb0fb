#pragma once
// The visible side of a merge item: its kind, one model per level (levels past the last model
// keep the last one), the level label, an effect when the item appears, and the spin-and-hop
// played after a merge, which also announces FXEvents::onMergeFX at the item's position.

#include <cstdint>
#include <vector>

#include "game/core/ItemType.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleEffect;
class SceneObject;
class Transform;
class WorldText;
}  // namespace platform

namespace game::merge {

class ItemView : public platform::Component {
public:
  void SetItemType(core::ITEM_TYPE type) { _itemType = type; }
  // Entry k is shown at level k + 1.
  void AddSkinModel(platform::SceneObject& model);
  void SetLevelText(platform::WorldText* text);
  void SetAppearanceFX(platform::ParticleEffect* effect);

  core::ITEM_TYPE itemType() const { return _itemType; }
  int SkinCount() const { return static_cast<int>(_skinModels.size()); }
  // The model shown now, or null.
  platform::SceneObject* ActiveSkin() const;
  platform::WorldText* levelTxt() const { return _levelTxt.Get(); }

  void Initialize();
  void UpdateVisual(int32_t newLevel);
  // While the item is held its level label is drawn over every other item's.
  void SetLabelOnTop(bool onTop);
  void SetPosition(const platform::Vec3& position);
  void SetParent(platform::Transform* parent);

private:
  void SetNewSkin(int32_t level);
  void SetLevelLabel(int32_t level);
  void JumpAnimation();

  core::ITEM_TYPE _itemType = core::ITEM_TYPE::WEAPON;
  std::vector<platform::Ref<platform::SceneObject>> _skinModels;
  platform::Ref<platform::WorldText> _levelTxt;
  platform::Ref<platform::ParticleEffect> _appearanceFX;
};

}  // namespace game::merge
