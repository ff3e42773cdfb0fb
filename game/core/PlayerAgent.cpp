/*
 * Opens the player's vault account on demand, adds the debug money and, at start, announces the
 * account to subscribers.
 */
#include "game/core/PlayerAgent.h"

#include "framework/vault/Vault.h"
#include "platform/core/Transform.h"

namespace game::core {

framework::vault::Account* PlayerAgent::Account() {
  if (!framework::vault::Vault::Data()) return nullptr;
  return framework::vault::Vault::OpenAccount(AccountId);
}

platform::Vec3 PlayerAgent::Position() const { return transform().Position() + platform::Vec3(0, 1.5f, 0); }

void PlayerAgent::OnStart() {
  framework::vault::Account* account = Account();
  if (!account) return;
  // A gain of 0 gives the account its main currency entry before listeners see it, without
  // changing the balance.
  account->Gain(framework::vault::Vault::MainCurrency(), 0);
  _onAccountReady.Raise(*account);
}

void PlayerAgent::GiveMoney() {
  if (framework::vault::Account* account = Account())
    account->Gain(framework::vault::Vault::MainCurrency(), GiveMoneyAmount);
}

}  // namespace game::core
