#pragma once
// A panel listing one row per currency of a linked account (row i: currency i). It follows
// the account's changes: the changed row gets its amount and a short scale-and-colour pulse.
// Rows are built from the row template at every Link; a currency that hides at zero has an
// inactive row while the account holds none of it.

#include <memory>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
class UiRect;
class VerticalLayoutGroup;
}  // namespace platform

namespace framework::vault {

class Account;
class AccountCurrencyDrawer;
struct Currency;

class VaultDrawer : public platform::Component {
public:
  platform::Ref<platform::UiRect> self;
  platform::Ref<platform::Text> noun;
  platform::Ref<platform::Image> background;
  platform::Ref<platform::VerticalLayoutGroup> layout;
  // The row's template (its root carries an AccountCurrencyDrawer).
  platform::ObjectTemplate template_;
  std::vector<platform::Ref<AccountCurrencyDrawer>> items;
  platform::Color _greenColor{0, 1, 0, 1};

  // The linked account, or null.
  Account* LinkedAccount() const;

  void Initialize();
  void Link(Account* account);
  void Unlink();
  void TryBump(const std::shared_ptr<Currency>& currency, float amount);
  void Bump(AccountCurrencyDrawer* row, const std::shared_ptr<Currency>& currency);
  AccountCurrencyDrawer* Create();
  void Clear();

private:
  void OnDestroy() override;
  void Show(AccountCurrencyDrawer& row, const std::shared_ptr<Currency>& currency, const Account& account);

  std::weak_ptr<Account> account;
  platform::ScopedConnection _subscription;
};

}  // namespace framework::vault
