/*
 * Checks the currency vault from its accounts and save file to price tests, amount formatting,
 * late callbacks and the coins that fly through the scene. Each test builds a vault through the
 * fixture and then works mostly through static calls on Vault, or on the Account pointer that
 * OpenAccount returns. Amounts are kept by position in the vault's item list, so coin is index 0
 * and gem is index 1, both in memory and in the file. The restart test clears the static state and
 * builds a second vault, which has only the file to learn the old amounts from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "framework/vault/CurrencyCollectible.h"
#include "framework/vault/ObjectPool.h"
#include "framework/vault/Price.h"
#include "framework/vault/Vault.h"
#include "platform/base/DataDirectory.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/physics/SphereCollider.h"
#include "testkit/EngineTest.h"

using namespace framework::vault;

namespace {

class VaultTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // These names and icons appear in results: the thrown cube is found in the scene as "Coin",
    // and printed prices carry the icon in their sprite tag.
    coin->name = "Coin";
    coin->icon = "coin";
    gem->name = "Gem";
    gem->icon = "gem";
  }
  // The component is added while the object is inactive, so its fields can be filled before it
  // starts. Added to an active object, it would start with no items or formats.
  Vault& MakeVault(std::vector<std::string> formats = {"", "K", "M", "B"}) {
    auto& object = Create("Vault");
    object.SetActive(false);
    Vault& vault = object.AddComponent<Vault>();
    vault.items = {coin, gem};
    vault.format = "{0}{1}";
    vault.formats = std::move(formats);
    object.SetActive(true);  // initialises on creation
    return vault;
  }
  std::filesystem::path SavePath() const { return dataDir() / "vault.save"; }
  // A missing file gives an empty string, because a stream that failed to open yields no
  // characters.
  std::string ReadSave() const {
    std::ifstream in(SavePath());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::shared_ptr<Currency> coin = std::make_shared<Currency>();
  std::shared_ptr<Currency> gem = std::make_shared<Currency>();
  // Never placed in the vault's items, so it stands for a currency the vault does not know.
  std::shared_ptr<Currency> foreign = std::make_shared<Currency>();
};

}  // namespace

TEST_F(VaultTest, StoreGrowsTheListWithZerosAndWritesTheFileAtOnce) {
  MakeVault();
  EXPECT_TRUE(log().Contains("Load Vault data"));
  Account* account = Vault::OpenAccount("PlayerAccount");
  ASSERT_NE(account, nullptr);
  std::vector<std::pair<int, float>> stored;
  account->Stored.Subscribe([&](int i, float a) { stored.emplace_back(i, a); });
  // Index 3 lies beyond the two items of the vault. The list is padded with zeros up to it, and
  // the event carries the raw index and amount.
  account->Store(3, 7.5f);
  EXPECT_EQ(account->currencies, (std::vector<float>{0, 0, 0, 7.5f}));
  EXPECT_EQ(stored, (std::vector<std::pair<int, float>>{{3, 7.5f}}));
  // No time has been stepped since Store, so the text can only come from an immediate write.
  EXPECT_EQ(ReadSave(), R"({"accounts":[{"id":"PlayerAccount","currencies":[0.0,0.0,0.0,7.5]}]})");
  // Both ends of the index range are refused: a negative index, and the limit itself, which is
  // exclusive. The list keeps its four entries.
  account->Store(-1, 2);
  account->Store(Account::kMaxCurrencyIndex, 2);
  EXPECT_EQ(account->currencies.size(), 4u);
}

TEST_F(VaultTest, AccountsSurviveARestartAndOpeningTwiceGivesTheSameAccount) {
  MakeVault();
  Account* first = Vault::OpenAccount("PlayerAccount");
  EXPECT_EQ(Vault::OpenAccount("PlayerAccount"), first);
  EXPECT_EQ(Vault::Data()->accounts.size(), 1u);
  first->Gain(gem, 12);
  Vault::OpenAccount("Other");
  EXPECT_TRUE(Vault::TryCloseAccount("Other"));
  EXPECT_FALSE(Vault::TryCloseAccount("Other"));
  EXPECT_FALSE(Vault::TryGain("Nobody", coin, 1));

  // Drops what the vault holds in memory, so the gem amount of 12 checked below must come back
  // from the file.
  Vault::ResetStatics();
  MakeVault();
  Account* reloaded = nullptr;
  ASSERT_TRUE(Vault::TryGetAccount("PlayerAccount", reloaded));
  EXPECT_EQ(reloaded->Get(gem), 12);
  EXPECT_EQ(reloaded->Get(coin), 0);
  // An unknown currency reads as 0 rather than failing, just like a known one that was never
  // gained.
  EXPECT_EQ(reloaded->Get(foreign), 0);
}

TEST_F(VaultTest, SpendGoesNoLowerThanZeroAndReportsTheRequestedDelta) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  account->Gain(coin, 30);
  std::vector<float> deltas;
  account->Changed.Subscribe([&](const std::shared_ptr<Currency>& c, float d, platform::Vec3) {
    EXPECT_EQ(c, coin);
    deltas.push_back(d);
  });
  // Spending 100 from 30 leaves 0, not -70, yet the event reports the requested -100 rather than
  // the 30 really taken. A listener cannot add up the deltas to get the balance.
  account->Spend(coin, 100);
  EXPECT_EQ(account->Get(coin), 0);
  EXPECT_EQ(deltas, std::vector<float>{-100});
  account->Gain(foreign, 5);  // not a currency of the vault: nothing
  EXPECT_EQ(deltas.size(), 1u);
  // Even an amount of 0 is not "enough" for an unknown currency, so this answer does not follow
  // from Get returning 0.
  EXPECT_FALSE(account->Enough(foreign, 0));
}

TEST_F(VaultTest, BlockEventsStillChangesAndSavesTheAmount) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  int raised = 0;
  account->Changed.Subscribe([&](const std::shared_ptr<Currency>&, float, platform::Vec3) { ++raised; });
  account->Stored.Subscribe([&](int, float) { ++raised; });
  // Silences both Changed and Stored, while the amount and the file are still updated.
  account->BlockEvents = true;
  account->Gain(coin, 40);
  EXPECT_EQ(account->Get(coin), 40);
  EXPECT_EQ(raised, 0);
  EXPECT_NE(ReadSave().find("40.0"), std::string::npos);
}

TEST_F(VaultTest, EmptyAndSpendAllClearEveryAmount) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  account->Gain(coin, 5);
  account->Gain(gem, 3);
  // The result maps currency index to the amount taken, here 0 to 5 and 1 to 3.
  const std::map<int, float> spent = account->SpendAllCurrencies();
  EXPECT_EQ(spent, (std::map<int, float>{{0, 5.0f}, {1, 3.0f}}));
  EXPECT_EQ(account->Get(coin) + account->Get(gem), 0);
  account->Gain(gem, 9);
  account->Empty();
  EXPECT_EQ(account->Get(gem), 0);
}

TEST_F(VaultTest, PricesAreTestedEachOnItsOwnAndPrintedAsRichText) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  account->Gain(coin, 10);
  // An empty price list cannot be bought; it does not count as free.
  EXPECT_FALSE(account->CanBuyPrices({}, 1));
  auto seven = std::make_shared<SimplePrice>(coin, 7);
  auto eight = std::make_shared<SimplePrice>(coin, 8);
  std::vector<std::shared_ptr<Price>> both{seven, eight};
  // The prices are not added up: 7 and 8 make 15, more than the 10 held, but each is compared with
  // the full balance.
  EXPECT_TRUE(account->CanBuyPrices(both, 1));  // each alone fits 10
  std::vector<std::shared_ptr<Price>> withNone{seven, nullptr};
  // One null entry makes the whole list unaffordable, although the 7 beside it fits.
  EXPECT_FALSE(account->CanBuyPrices(withNone, 1));
  EXPECT_FALSE(account->CanBuyPrice(nullptr, 1));

  auto formula = std::make_shared<FormulaPrice>(coin);
  formula->amount = std::make_shared<framework::upgrades::IncrementalStat>();
  EXPECT_EQ(formula->Get(2), 8);  // Level ^ 3
  auto curve = std::make_shared<CurvePrice>(gem);
  curve->amount = platform::AnimationCurve::Linear(0, 0, 10, 100);
  // The straight curve from (0, 0) to (10, 100) gives 50 halfway, at level 5.
  EXPECT_FLOAT_EQ(curve->Get(5), 50);
  // The base Price has no amount of its own and costs 0 at this level.
  EXPECT_EQ(Price(coin).Get(3), 0);

  EXPECT_EQ(seven->Print(1), "7<sprite name=coin>");
  // Given an account, the text starts with a colour that shows whether the price is affordable:
  // white for 7 out of 10, grey for 12.5 out of 10.
  EXPECT_EQ(seven->Print(*account, 1), "<color=#FFFFFFFF>7<sprite name=coin>");
  EXPECT_EQ(SimplePrice(coin, 12.5f).Print(*account, 1), "<color=#808080FF>12.5<sprite name=coin>");
  // The fixture gives foreign no icon and the vault does not list it; its price prints without a
  // sprite tag.
  EXPECT_EQ(SimplePrice(foreign, 3).Print(1), "3");

  EXPECT_TRUE(account->TryBuyPrice(seven.get(), 1));
  EXPECT_EQ(account->Get(coin), 3);
  // After the first purchase 3 coins are left, so neither price fits, and the refused purchase
  // takes nothing.
  EXPECT_FALSE(account->TryBuyPrices(both, 1));
  EXPECT_EQ(account->Get(coin), 3);
}

TEST_F(VaultTest, FormatCurrencyAmountUsesThePowerOfThousandSuffix) {
  MakeVault();
  // Each suffix stands for one more power of 1000: 1500 is 1.5 with "K", 2500000 is 2.5 with "M".
  // Past the last suffix the number just grows, so 5e15 stays in "B" as 5000000.0. Below 1000 the
  // amount is rounded to a whole number, 12.6 to 13.
  const std::pair<float, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1K"}, {1500, "1.5K"}, {2500000, "2.5M"}, {12.6f, "13"}, {5e15f, "5000000.0B"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(Vault::FormatCurrencyAmount(amount), text) << amount;
  Vault::ResetStatics();
  // With no suffixes at all, amounts are only rounded and never divided, so 1499.6 gives 1500 and
  // not a value in thousands.
  MakeVault({});
  EXPECT_EQ(Vault::FormatCurrencyAmount(0), "0");
  EXPECT_EQ(Vault::FormatCurrencyAmount(1499.6f), "1500");
}

TEST_F(VaultTest, UnforcedSavesWithinTheIntervalLeaveOneDelayedSave) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  StepSeconds(3);
  account->Gain(coin, 1);  // forced: written now
  const auto written = ReadSave();
  // Writing to the list directly raises no event and saves nothing, so 99 reaches the file only
  // through the delayed save.
  account->currencies[0] = 99;  // changed in memory only
  Vault::Save(false);
  EXPECT_TRUE(Vault::HasPendingSave());
  StepSeconds(1.5);
  Vault::Save(false);  // restarts the wait
  // Three seconds have passed since the first request but only 1.5 since the second. The file is
  // still unchanged, which shows that the second request restarted the wait.
  StepSeconds(1.5);
  EXPECT_EQ(ReadSave(), written);
  EXPECT_TRUE(Vault::HasPendingSave());
  // Now 2.1 seconds after the second request, the delayed save has run.
  StepSeconds(0.6);
  EXPECT_FALSE(Vault::HasPendingSave());
  EXPECT_NE(ReadSave().find("99.0"), std::string::npos);
}

TEST_F(VaultTest, ACorruptFileIsLoggedAndTheVaultStartsEmpty) {
  {
    // Cut off in the middle of a key. The block closes the stream, so the text is on disk before
    // the vault starts and reads it.
    std::ofstream out(SavePath());
    out << "{\"accounts\": [ {\"id\": \"A\", \"curr";
  }
  MakeVault();
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at"));
  EXPECT_TRUE(Vault::Data()->accounts.empty());
  Vault::OpenAccount("A")->Gain(coin, 2);
  EXPECT_EQ(ReadSave(), R"({"accounts":[{"id":"A","currencies":[2.0]}]})");
}

TEST_F(VaultTest, CallbacksWaitForInitialization) {
  int calls = 0;
  Vault::OnInitialized([&] { ++calls; });
  // A null callback is accepted and ignored, both here and when the vault starts.
  Vault::OnInitialized(nullptr);
  EXPECT_EQ(Vault::OpenAccount("A"), nullptr);
  EXPECT_EQ(calls, 0);
  MakeVault();
  EXPECT_EQ(calls, 1);
  // Once the vault is initialised, a callback runs at once instead of being queued.
  Vault::OnInitialized([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Vault::MainCurrency(), coin);
}

TEST_F(VaultTest, CurrencyJumpThrowsACubeAndReturnsItAtTheEnd) {
  MakeVault();
  coin->color = {1, 0.8f, 0, 1};
  int done = 0;
  Vault::CurrencyJumpAnimation(coin, {0, 0, 0}, {4, 0, 0}, 0.5f, [&] { ++done; });
  Vault::CurrencyJumpAnimation(foreign, {0, 0, 0}, {4, 0, 0}, 0.5f, [&] { ++done; });
  platform::SceneObject* cube = scene().Find("Coin");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->transform().LocalScale(), platform::Vec3(0.5f));
  StepSeconds(0.6);
  // Two jumps were requested but one callback ran: foreign is not in the vault, so its request
  // throws nothing and does not report an end.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Vault::CreateCurrencyCollectible(coin, 5, {0, 0, 0}, false), nullptr);
  EXPECT_TRUE(log().Contains("Cant create currency collectible since no collectible prefab is set"));
}

TEST_F(VaultTest, ACollectibleFliesWithoutItsColliderAndGoesBackToThePoolForReuse) {
  // Registers the prefab under the name that coin->collectible refers to. It has a collider
  // because the flight must switch it off and landing must switch it on again.
  platform::ObjectTemplates::Register("CoinPickup", [](platform::SceneObject& root) {
    root.AddComponent<platform::SphereCollider>();
    root.AddComponent<CurrencyCollectible>();
  });
  coin->collectible.name = "CoinPickup";
  MakeVault();
  CurrencyCollectible* landed = nullptr;
  Vault::CurrencyJumpIntoCollectible(coin, 25, {0, 0, 0}, {2, 0, 2}, 0.5f,
                                     [&](CurrencyCollectible& c) { landed = &c; }, true);
  platform::SceneObject* flying = scene().Find("CoinPickup(Clone)");
  ASSERT_NE(flying, nullptr);
  auto* collider = flying->GetComponent<platform::SphereCollider>();
  EXPECT_FALSE(collider->Enabled());
  StepSeconds(0.6);
  // The flying pointer is still usable after landing, since a pooled object is deactivated and not
  // destroyed.
  ASSERT_EQ(landed, flying->GetComponent<CurrencyCollectible>());
  EXPECT_EQ(landed->amount, 25);
  EXPECT_EQ(landed->currency, coin);
  EXPECT_TRUE(collider->Enabled());
  EXPECT_FALSE(flying->ActiveSelf());
  EXPECT_EQ(ObjectPool::PooledCount("CoinPickup"), 1);
  CurrencyCollectible* again = Vault::CreateCurrencyCollectible(coin, 3, {1, 0, 1}, false);
  // The same scene object comes back out of the pool, active again and with the new amount of 3 in
  // place of 25.
  EXPECT_EQ(&again->sceneObject(), flying);
  EXPECT_TRUE(flying->ActiveSelf());
  EXPECT_EQ(again->amount, 3);
  EXPECT_EQ(ObjectPool::PooledCount("CoinPickup"), 0);
}
