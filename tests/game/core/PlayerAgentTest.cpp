/*
 * Checks that a player agent opens the "PlayerAccount" vault account and pays money into it on
 * request.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/vault/Vault.h"
#include "game/core/PlayerAgent.h"
#include "platform/core/Transform.h"
#include "testkit/EngineTest.h"

using framework::vault::Account;
using framework::vault::Vault;

namespace {

class PlayerAgentTest : public testkit::EngineTest {};

}  // namespace

TEST_F(PlayerAgentTest, OpensThePlayerAccountWithABalanceAndGivesMoneyOnRequest) {
  auto coin = std::make_shared<framework::vault::Currency>();
  // Inactive until items is set, so that the vault starts with its one currency.
  auto& vaultObject = Create("Vault");
  vaultObject.SetActive(false);
  vaultObject.AddComponent<Vault>().items = {coin};
  vaultObject.SetActive(true);

  auto& player = Create("Player");
  player.transform().SetPosition({1, 0, 3});
  auto& agent = player.AddComponent<game::core::PlayerAgent>();
  int ready = 0;
  // Subscribed before the first Step, which is when the event is raised; later it would be missed.
  agent.onAccountReady.Subscribe([&](Account& account) {
    EXPECT_EQ(account.id, "PlayerAccount");
    ++ready;
  });
  Step();
  EXPECT_EQ(ready, 1);
  Account* account = nullptr;
  ASSERT_TRUE(Vault::TryGetAccount("PlayerAccount", account));
  EXPECT_EQ(account->currencies, std::vector<float>{0});
  // Each call gives 10000, so two make 20000.
  agent.GiveMoney();
  agent.GiveMoney();
  EXPECT_EQ(account->Get(coin), 20000);
  // The reported position lies 1.5 above the object's own.
  EXPECT_EQ(agent.Position(), platform::Vec3(1, 1.5f, 3));
  EXPECT_TRUE(agent.IsActive());
}
