/*
 * Keeps a list of currency rows in step with one account. Link rebuilds the rows in the order of
 * Vault::Currencies(), so a currency's index also finds its row in items. From then on the
 * account's Changed signal runs TryBump, which looks the row up, and Bump, which redraws it
 * through Show and restarts its pulse.
 */
#include "framework/vault/VaultDrawer.h"

#include "framework/vault/Account.h"
#include "framework/vault/AccountCurrencyDrawer.h"
#include "framework/vault/Vault.h"
#include "platform/core/Engine.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace framework::vault {

Account* VaultDrawer::LinkedAccount() const { return account.lock().get(); }

void VaultDrawer::Initialize() { Clear(); }

// Destroys the row objects too, not just the references; rows already destroyed elsewhere are
// skipped.
void VaultDrawer::Clear() {
  for (const platform::Ref<AccountCurrencyDrawer>& row : items)
    if (AccountCurrencyDrawer* r = row.Get()) platform::Destroy(&r->sceneObject());
  items.clear();
}

// Appends to items, so the order of calls decides a row's index. Null when the template gives no
// object or its root lacks the component.
AccountCurrencyDrawer* VaultDrawer::Create() {
  platform::SceneObject* parent = layout ? &layout->sceneObject() : &sceneObject();
  platform::SceneObject* object = template_.Instantiate(parent);
  if (!object) return nullptr;
  AccountCurrencyDrawer* row = object->GetComponent<AccountCurrencyDrawer>();
  if (!row) {
    platform::Assert::Fail("The row template " + template_.name + " has no AccountCurrencyDrawer");
    platform::Destroy(object);
    return nullptr;
  }
  object->SetActive(true);
  items.emplace_back(row);
  return row;
}

void VaultDrawer::Show(AccountCurrencyDrawer& row, const std::shared_ptr<Currency>& currency, const Account& linked) {
  const float amount = linked.Get(currency);
  // With hideIfZero set, 0 hides the row and 0.5 shows it again. The currency must be non-null
  // here.
  row.sceneObject().SetActive(!currency->hideIfZero || amount > 0);
  if (platform::Text* text = row.Txt.Get()) text->SetText(Vault::FormatCurrencyAmount(amount));
  if (platform::Image* image = row.Img.Get()) image->SetSpriteName(currency->icon);
}

void VaultDrawer::Link(Account* linked) {
  std::shared_ptr<Account> shared = Vault::ShareAccount(linked);
  if (!shared) return;
  Unlink();
  account = shared;
  if (platform::Text* text = noun.Get()) text->SetText(shared->id);
  platform::Ref<VaultDrawer> me(this);
  _subscription = shared->Changed.Subscribe([me](const std::shared_ptr<Currency>& currency, float amount, platform::Vec3) {
    if (VaultDrawer* drawer = me.Get()) drawer->TryBump(currency, amount);
  });
  // Must precede the loop: Create appends, so leftover rows would shift every index.
  Clear();
  for (const std::shared_ptr<Currency>& currency : Vault::Currencies())
    if (AccountCurrencyDrawer* row = Create()) Show(*row, currency, *shared);
}

// The rows stay with their last amounts until the next Link or Clear.
void VaultDrawer::Unlink() {
  _subscription.Reset();
  account.reset();
}

void VaultDrawer::OnDestroy() { Unlink(); }

void VaultDrawer::TryBump(const std::shared_ptr<Currency>& currency, float) {
  if (account.expired()) return;
  int index = -1;
  if (!Vault::TryGetCurrencyIndex(currency, index)) return;
  AccountCurrencyDrawer* row = index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].Get() : nullptr;
  if (!row) row = Create();
  // Create can return null, which Bump ignores.
  Bump(row, currency);
}

void VaultDrawer::Bump(AccountCurrencyDrawer* row, const std::shared_ptr<Currency>& currency) {
  // Holding the shared handle for the whole call keeps the account alive while its amount is read.
  std::shared_ptr<Account> linked = account.lock();
  if (!row || !currency || !linked) return;
  Show(*row, currency, *linked);
  // A pulse still running ends first, so pulses never drift the row's scale or colour.
  platform::tween::KillTweensOf(row->transform(), true);
  if (platform::Text* text = row->Txt.Get()) platform::tween::KillTweensOf(text, true);
  // Two yoyo loops of 0.125 s: up to 1.1 and back to the starting scale, 0.25 s in all.
  platform::tween::Scale(row->transform(), 1.1f, 0.125f)
      .SetLoops(2, platform::LoopType::Yoyo)
      .SetEase(platform::Ease::InSine);
  if (platform::Text* text = row->Txt.Get())
    platform::tween::ColorTo(*text, _greenColor, 0.125f).SetLoops(2, platform::LoopType::Yoyo).SetEase(platform::Ease::InSine);
}

}  // namespace framework::vault
