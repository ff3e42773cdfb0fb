#pragma once
// A named holder of one amount per currency of the vault (index i: currency i). Every stored
// amount is announced (Stored) and written to the vault's file at once; gains and spends are
// announced as Changed with their delta. BlockEvents silences both announcements, not the save.
// Spending never refuses and never goes below 0: callers test Enough first.
//
// Amounts are finite and never negative, so the file holds numbers only: a sum or a stored amount
// past the largest float stays at kMaxAmount; a gain that is infinite or not a number, and a
// stored amount or a spend that is not a number, are refused with a warning; a negative stored
// amount becomes 0 with a warning. A negative gain stops at 0 (the announced delta is the
// requested one).

#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/MathTypes.h"

namespace framework::vault {

struct Currency;
class Price;

class Account {
public:
  // Indexes at or above this are refused (logged): amounts are kept for the vault's currencies.
  static constexpr int kMaxCurrencyIndex = 1024;
  // The largest amount an account holds.
  static constexpr float kMaxAmount = std::numeric_limits<float>::max();

  Account() = default;
  explicit Account(std::string id) : id(std::move(id)) {}

  std::string id;
  std::vector<float> currencies;

  platform::Sink<const std::shared_ptr<Currency>&, float, platform::Vec3>& Changed = _changed;
  platform::Sink<int, float>& Stored = _stored;
  bool BlockEvents = false;

  float Get(int index) const;
  float Get(const std::shared_ptr<Currency>& currency) const;
  bool Enough(const std::shared_ptr<Currency>& currency, float amount) const;

  void Store(int currencyIndex, float currencyAmount);
  void Gain(const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 position = {0, 0, 0});
  void Spend(const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 position = {0, 0, 0});
  void Empty();
  std::map<int, float> SpendAllCurrencies(platform::Vec3 position = {0, 0, 0});

  bool CanBuyPrice(const Price* price, int level) const;
  bool CanBuyPrices(std::span<const std::shared_ptr<Price>> prices, int level) const;
  bool TryBuyPrice(const Price* price, int level);
  bool TryBuyPrices(std::span<const std::shared_ptr<Price>> prices, int level);

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<const std::shared_ptr<Currency>&, float, platform::Vec3> _changed;
  platform::Signal<int, float> _stored;
};

}  // namespace framework::vault
