#pragma once
// A pickable amount of one currency in the world (made by the vault from a currency's
// collectible template). Its collider is switched off while it flies.

#include <memory>

#include "platform/core/Component.h"

namespace framework::vault {

struct Currency;

class CurrencyCollectible : public platform::Component {
public:
  std::shared_ptr<Currency> currency;
  float amount = 0;

  // Enables or disables every collider on the object and below it.
  void SetColliderEnabled(bool enabled);
};

}  // namespace framework::vault
