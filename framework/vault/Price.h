#pragma once
// What something costs in one currency, by level: a fixed amount, a curve over the level or an
// incremental stat's cost at the level. Print gives the rich text of a price ("12<sprite
// name=coin>"); with an account it is white when affordable, grey otherwise.

#include <memory>
#include <string>

#include "framework/upgrades/IncrementalStat.h"
#include "platform/base/AnimationCurve.h"

namespace framework::vault {

struct Currency;
class Account;

class Price {
public:
  Price() = default;
  explicit Price(std::shared_ptr<Currency> currency) : currency(std::move(currency)) {}
  virtual ~Price() = default;

  std::shared_ptr<Currency> currency;

  virtual std::string Print(int level) const;
  virtual std::string Print(const Account& account, int level) const;
  virtual float Get(int level) const;
  virtual bool Can(const Account& account, int level) const;
};

class SimplePrice : public Price {
public:
  SimplePrice(std::shared_ptr<Currency> currency, float amount) : Price(std::move(currency)), amount(amount) {}
  float amount = 0;
  float Get(int) const override { return amount; }
};

class CurvePrice : public Price {
public:
  using Price::Price;
  platform::AnimationCurve amount;
  float Get(int level) const override { return amount.Evaluate(static_cast<float>(level)); }
};

class FormulaPrice : public Price {
public:
  using Price::Price;
  std::shared_ptr<upgrades::IncrementalStat> amount;
  float Get(int level) const override { return amount ? amount->GetCostAtLevel(level) : 0.0f; }
};

}  // namespace framework::vault
