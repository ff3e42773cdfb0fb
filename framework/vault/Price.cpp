/*
 * Builds price texts and supplies the default cost and affordability test. Print and Can both go
 * through the virtual Get, so a derived price only has to override Get for its texts and its test
 * to agree.
 */
#include "framework/vault/Price.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/vault/Account.h"
#include "framework/vault/Currency.h"
#include "framework/vault/Vault.h"
#include "platform/base/Format.h"

namespace framework::vault {
namespace {

// Channels are clamped to 0..1 and scaled to a byte: 0.5 gives 127.5, which rounds to 128 in the
// default rounding mode, so the grey below is "808080FF".
std::string HexColor(float r, float g, float b, float a) {
  auto byte = [](float v) { return static_cast<unsigned>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Eight hex digits and the terminating null.
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return text;
}

std::string CurrencyText(const std::shared_ptr<Currency>& currency) { return currency ? currency->name : std::string(); }

}  // namespace

// A plain Price costs 0 at every level.
float Price::Get(int) const { return 0; }

bool Price::Can(const Account& account, int level) const { return account.Enough(currency, Get(level)); }

std::string Price::Print(int level) const {
  const std::string v = platform::Format::Float(Get(level));
  int index = -1;
  // The icon is read only once the vault has found the currency; otherwise the name is printed, or
  // just the amount when the currency is null.
  if (Vault::TryGetCurrencyIndex(currency, index))
    return platform::Format::Composite("{0}<sprite name={1}>", v, currency->icon);
  return platform::Format::Composite("{0}{1}", v, CurrencyText(currency));
}

std::string Price::Print(const Account& account, int level) const {
  const std::string color = account.CanBuyPrice(this, level) ? HexColor(1, 1, 1, 1) : HexColor(0.5f, 0.5f, 0.5f, 1);
  const std::string v = platform::Format::Float(Get(level));
  int index = -1;
  if (Vault::TryGetCurrencyIndex(currency, index))
    return platform::Format::Composite("<color=#{0}>{1}<sprite name={2}>", color, v, currency->icon);
  return platform::Format::Composite("<color=#{0}>{1}{2}", color, v, CurrencyText(currency));
}

}  // namespace framework::vault
