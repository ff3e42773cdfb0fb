/*
 * Holds one amount per currency, addressed by the currency's index in the vault. Gain, Spend and
 * the bulk methods work out a new amount and hand it to Store, which bounds it, raises the stored
 * signal and saves; the changed signal follows with the signed amount. BlockEvents silences both
 * signals but not the saving. The buy methods check first and then go through Spend.
 */
#include "framework/vault/Account.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/vault/Price.h"
#include "framework/vault/Vault.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"

namespace framework::vault {

float Account::Get(int index) const {
  return index >= 0 && index < static_cast<int>(currencies.size()) ? currencies[static_cast<size_t>(index)] : 0.0f;
}

float Account::Get(const std::shared_ptr<Currency>& currency) const {
  int index = -1;
  return Vault::TryGetCurrencyIndex(currency, index) ? Get(index) : 0.0f;
}

// A currency the vault does not know is never enough, even for an amount of 0.
bool Account::Enough(const std::shared_ptr<Currency>& currency, float amount) const {
  int index = -1;
  return Vault::TryGetCurrencyIndex(currency, index) && amount <= Get(index);
}

void Account::Store(int currencyIndex, float currencyAmount) {
  if (currencyIndex < 0 || currencyIndex >= kMaxCurrencyIndex) {
    platform::Log::Errorf("[Vault] Account {}: currency index {} is out of range, nothing stored", id, currencyIndex);
    return;
  }
  // Tested first because NaN compares false with everything and would slip past both bounds below.
  if (std::isnan(currencyAmount)) {
    platform::Log::Warning("[Vault] Account " + id + ": an amount that is not a number is refused, nothing stored");
    return;
  }
  if (currencyAmount < 0) {
    platform::Log::Warning("[Vault] Account " + id + ": amount " + platform::Format::Float(currencyAmount) +
                           " is below 0; 0 is stored");
    currencyAmount = 0;
  }
  currencyAmount = std::min(currencyAmount, kMaxAmount);
  // Grows the list on demand and fills the gap with 0: storing at index 3 in a list of one adds
  // indices 1 to 3.
  if (currencies.size() < static_cast<size_t>(currencyIndex) + 1) currencies.resize(static_cast<size_t>(currencyIndex) + 1, 0.0f);
  currencies[static_cast<size_t>(currencyIndex)] = currencyAmount;
  if (!BlockEvents) _stored.Raise(currencyIndex, currencyAmount);
  Vault::Save(true);
}

void Account::Gain(const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 position) {
  int index = -1;
  if (!Vault::TryGetCurrencyIndex(currency, index)) return;
  if (!std::isfinite(amount)) {
    platform::Log::Warning("[Vault] Account " + id + ": a gain of " + platform::Format::Float(amount) +
                           " is refused, the amount stays " + platform::Format::Float(Get(index)));
    return;
  }
  // Summed in double: two large gains saturate at the largest amount instead of overflowing.
  const double sum = static_cast<double>(Get(index)) + static_cast<double>(amount);
  // The lower bound matters for a negative gain: 5 with a gain of -8 stores 0.
  Store(index, static_cast<float>(std::clamp(sum, 0.0, static_cast<double>(kMaxAmount))));
  if (!BlockEvents) _changed.Raise(Vault::Currencies()[static_cast<size_t>(index)], amount, position);
}

void Account::Spend(const std::shared_ptr<Currency>& currency, float amount, platform::Vec3 position) {
  int index = -1;
  if (!Vault::TryGetCurrencyIndex(currency, index)) return;
  if (std::isnan(amount)) {
    platform::Log::Warning("[Vault] Account " + id + ": a spend that is not a number is refused");
    return;
  }
  float remaining = Get(index) - amount;
  // Spend does not ask whether the amount is covered; the remainder stops at 0, so spending 50
  // from 30 leaves 0. Callers that need the check use Enough or the TryBuy methods.
  if (remaining <= 0) remaining = 0;
  Store(index, remaining);
  if (!BlockEvents) _changed.Raise(Vault::Currencies()[static_cast<size_t>(index)], -amount, position);
}

void Account::Empty() {
  for (int index = 0; index < static_cast<int>(currencies.size()); ++index) {
    std::shared_ptr<Currency> currency;
    // Goes through Spend, so each currency raises its signals, and an index without a known
    // currency keeps its amount.
    if (Vault::TryGetIndexCurrency(index, currency)) Spend(currency, Get(index));
  }
}

std::map<int, float> Account::SpendAllCurrencies(platform::Vec3 position) {
  std::map<int, float> spent;
  for (int index = 0; index < static_cast<int>(currencies.size()); ++index) {
    const float amount = Get(index);
    // Written as a negation so that NaN is skipped along with 0 and negative amounts; the returned
    // map therefore holds only positive amounts.
    if (!(amount > 0)) continue;
    spent[index] = amount;
    Store(index, 0);
    std::shared_ptr<Currency> currency;
    Vault::TryGetIndexCurrency(index, currency);
    if (!BlockEvents) _changed.Raise(currency, -amount, position);
  }
  return spent;
}

bool Account::CanBuyPrice(const Price* price, int level) const { return price && price->Can(*this, level); }

bool Account::CanBuyPrices(std::span<const std::shared_ptr<Price>> prices, int level) const {
  // An empty list counts as not buyable, where the loop alone would accept it.
  if (prices.empty()) return false;
  for (const auto& price : prices)
    if (!CanBuyPrice(price.get(), level)) return false;
  return true;
}

bool Account::TryBuyPrice(const Price* price, int level) {
  // Also covers a null price, which CanBuyPrice refuses before it is dereferenced below.
  if (!CanBuyPrice(price, level)) return false;
  Spend(price->currency, price->Get(level));
  return true;
}

bool Account::TryBuyPrices(std::span<const std::shared_ptr<Price>> prices, int level) {
  // The whole list is checked before the first Spend, so a refused purchase leaves the amounts
  // untouched.
  if (!CanBuyPrices(prices, level)) return false;
  for (const auto& price : prices) Spend(price->currency, price->Get(level));
  return true;
}

}  // namespace framework::vault
