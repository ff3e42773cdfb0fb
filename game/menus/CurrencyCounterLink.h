#pragma once
// Keeps the currency counter (MenuCurrencyInfo on the same object) on the player's money during
// play. When the counter is shown it takes the record's money at once; a kill's prize flies a
// coin from the zombie into the counter, which counts up to the new amount meanwhile and bounces
// as the coin lands; any other change of money (a purchase, a bonus) counts to the new amount.
// It subscribes for the counter's whole life (the counter lives under the menu manager).

#include <optional>
#include <vector>

#include "game/core/ItemType.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace game::enemy {
class EnemyLifeSystem;
}

namespace game::presentation::Menus {

class CurrencyCounterLink : public platform::Component {
public:
  // Where a coin starts: this far above the zombie's feet.
  static constexpr float kCoinHeight = 1.2f;

private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnKill(enemy::EnemyLifeSystem& enemy);
  void OnMoneyChanged(int32_t amount);
  void OnItemBought(core::ITEM_TYPE type);

  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
  std::optional<platform::Vec3> _pendingKill;
};

}  // namespace game::presentation::Menus
