#pragma once
// A 3D shop button in front of one board column, selling level-1 items of one kind. Every
// button starts a level at the price 10 and costs 5 more after each purchase. A purchase takes
// the price from the player record's money and asks the grid for the item
// (GridEvents::onCreateNewItem). The button turns grey when a purchase (by any button) or its
// initialise finds the money below its price, and regains its colour only when money comes in
// (LevelEvents::onUpdateMoney) that covers the price.

#include <cstdint>
#include <vector>

#include "game/core/ItemType.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/EnabledSet.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
class ParticleEffect;
class WorldText;
}  // namespace platform

namespace game::merge {

class ShopButton : public platform::Component {
public:
  static constexpr int BaseColor = platform::Material::PropertyToId("_BaseColor");
  static constexpr int32_t kStartPrice = 10;
  static constexpr int32_t kPriceStep = 5;

  void SetItemType(core::ITEM_TYPE type) { _itemType = type; }
  void SetPriceText(platform::WorldText* text);
  void SetButtonMesh(platform::MeshRenderer* mesh);
  void SetDeactivatedColor(const platform::Color& color) { _deactivatedColor = color; }
  void SetShopParticles(platform::ParticleEffect* particles);

  core::ITEM_TYPE itemType() const { return _itemType; }
  int32_t currentPrice() const { return _currentPrice; }
  // The colour the button shows now.
  platform::Color CurrentColor() const;

  void Initialize();
  // The player tapped the button.
  void CheckPossibilityToBuy();

private:
  void OnDestroy() override;
  // Listed while enabled, for readers that ask for every shop button often.
  void OnEnable() override { platform::EnabledSet<ShopButton>::Add(*this); }
  void OnDisable() override { platform::EnabledSet<ShopButton>::Remove(*this); }
  void OnPointerDown(const platform::PointerEvent& e) override;

  void SetPrice(int32_t value);
  void CheckNoMoneyForBuying(core::ITEM_TYPE type);
  void UpdateButtonEnoughMoney(int32_t amount);
  void SetButtonColor(bool isActive);
  bool CanAfford() const;

  core::ITEM_TYPE _itemType = core::ITEM_TYPE::WEAPON;
  platform::Ref<platform::WorldText> _priceText;
  platform::Ref<platform::MeshRenderer> _buttonMesh;
  platform::Color _deactivatedColor{0.5f, 0.5f, 0.5f, 1};
  platform::Ref<platform::ParticleEffect> _shopParticles;
  int32_t _currentPrice = kStartPrice;
  platform::Color _initColor{1, 1, 1, 1};
  bool _initialized = false;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::merge
