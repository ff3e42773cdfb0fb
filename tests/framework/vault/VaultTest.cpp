/*
 * Checks the vault from its static interface down to the text of the save file. MakeVault creates
 * a configured Vault, which loads vault.save as it initialises; tests then open accounts by id,
 * change amounts, and read back the account or the file. Gain, Spend and Store raise the account's
 * events and write the file at once, so no explicit save is needed in between. The vault's state
 * is static, so a restart is played by calling ResetStatics and then MakeVault again. A prepared
 * save file therefore has to be on disk before MakeVault runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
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

// Currencies are stored by their position in the vault's items, so coin is index 0 and gem index 1
// in the lists and files below. The third currency is left out of the items, to see how the vault
// treats one it does not know.
class VaultTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    coin->name = "Coin";
    coin->icon = "coin";
    gem->name = "Gem";
    gem->icon = "gem";
  }
  Vault& MakeVault(std::vector<std::string> formats = {"", "K", "M", "B"}) {
    auto& object = Create("Vault");
    // Without this the component would initialise as soon as it is added, before the items and
    // formats are set.
    object.SetActive(false);
    Vault& vault = object.AddComponent<Vault>();
    vault.items = {coin, gem};
    vault.format = "{0}{1}";
    vault.formats = std::move(formats);
    object.SetActive(true);  // initialises on creation
    return vault;
  }
  std::filesystem::path SavePath() const { return dataDir() / "vault.save"; }
  std::string ReadSave() const {
    std::ifstream in(SavePath());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::shared_ptr<Currency> coin = std::make_shared<Currency>();
  std::shared_ptr<Currency> gem = std::make_shared<Currency>();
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
  // Index 3 lies past the vault's two items, so storing pads indices 0 to 2 with zeros. Stored
  // reports the one index that was set, not the padding.
  account->Store(3, 7.5f);
  EXPECT_EQ(account->currencies, (std::vector<float>{0, 0, 0, 7.5f}));
  EXPECT_EQ(stored, (std::vector<std::pair<int, float>>{{3, 7.5f}}));
  EXPECT_EQ(ReadSave(), R"({"accounts":[{"id":"PlayerAccount","currencies":[0.0,0.0,0.0,7.5]}]})");
  account->Store(-1, 2);
  // The limit itself is refused, as is -1, so valid indices run from 0 to kMaxCurrencyIndex - 1
  // and the list keeps its four entries.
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

  Vault::ResetStatics();
  MakeVault();
  Account* reloaded = nullptr;
  ASSERT_TRUE(Vault::TryGetAccount("PlayerAccount", reloaded));
  EXPECT_EQ(reloaded->Get(gem), 12);
  EXPECT_EQ(reloaded->Get(coin), 0);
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
  account->Spend(coin, 100);
  EXPECT_EQ(account->Get(coin), 0);
  // Listeners hear the -100 that was asked for, although only 30 could be taken. Code that adds up
  // deltas will not arrive at the balance.
  EXPECT_EQ(deltas, std::vector<float>{-100});
  account->Gain(foreign, 5);  // not a currency of the vault: nothing
  EXPECT_EQ(deltas.size(), 1u);
  EXPECT_FALSE(account->Enough(foreign, 0));
}

TEST_F(VaultTest, BlockEventsStillChangesAndSavesTheAmount) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  int raised = 0;
  account->Changed.Subscribe([&](const std::shared_ptr<Currency>&, float, platform::Vec3) { ++raised; });
  account->Stored.Subscribe([&](int, float) { ++raised; });
  account->BlockEvents = true;
  account->Gain(coin, 40);
  EXPECT_EQ(account->Get(coin), 40);
  EXPECT_EQ(raised, 0);
  // The file is written even though Stored stayed silent, so saving does not hang on the event.
  EXPECT_NE(ReadSave().find("40.0"), std::string::npos);
}

TEST_F(VaultTest, EmptyAndSpendAllClearEveryAmount) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  account->Gain(coin, 5);
  account->Gain(gem, 3);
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
  EXPECT_FALSE(account->CanBuyPrices({}, 1));
  auto seven = std::make_shared<SimplePrice>(coin, 7);
  auto eight = std::make_shared<SimplePrice>(coin, 8);
  std::vector<std::shared_ptr<Price>> both{seven, eight};
  EXPECT_TRUE(account->CanBuyPrices(both, 1));  // each alone fits 10
  std::vector<std::shared_ptr<Price>> withNone{seven, nullptr};
  EXPECT_FALSE(account->CanBuyPrices(withNone, 1));
  EXPECT_FALSE(account->CanBuyPrice(nullptr, 1));

  auto formula = std::make_shared<FormulaPrice>(coin);
  formula->amount = std::make_shared<framework::upgrades::IncrementalStat>();
  EXPECT_EQ(formula->Get(2), 8);  // Level ^ 3
  auto curve = std::make_shared<CurvePrice>(gem);
  curve->amount = platform::AnimationCurve::Linear(0, 0, 10, 100);
  EXPECT_FLOAT_EQ(curve->Get(5), 50);
  EXPECT_EQ(Price(coin).Get(3), 0);

  EXPECT_EQ(seven->Print(1), "7<sprite name=coin>");
  // Given an account, the text gains a colour tag: white when the balance of 10 covers the price,
  // grey when it does not, as with 12.5 below.
  EXPECT_EQ(seven->Print(*account, 1), "<color=#FFFFFFFF>7<sprite name=coin>");
  EXPECT_EQ(SimplePrice(coin, 12.5f).Print(*account, 1), "<color=#808080FF>12.5<sprite name=coin>");
  EXPECT_EQ(SimplePrice(foreign, 3).Print(1), "3");

  EXPECT_TRUE(account->TryBuyPrice(seven.get(), 1));
  EXPECT_EQ(account->Get(coin), 3);
  EXPECT_FALSE(account->TryBuyPrices(both, 1));
  EXPECT_EQ(account->Get(coin), 3);
}

// An incremental stat's cost past the float range is infinite: the price is never paid, and
// buying it spends nothing (it used to cost 0 and be bought for free).
TEST_F(VaultTest, AFormulaPriceThatOverflowsCannotBeBought) {
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  account->Gain(coin, 2e38f);
  auto price = std::make_shared<FormulaPrice>(coin);
  price->amount = std::make_shared<framework::upgrades::IncrementalStat>();
  price->amount->costFormula = "10 ^ Level";
  // 10 ^ 38 still fits a float, whose largest value is about 3.4e38, and leaves 2e38 - 1e38 =
  // 1e38. Level 39 is the first whole level past that limit.
  EXPECT_TRUE(account->TryBuyPrice(price.get(), 38));
  EXPECT_FLOAT_EQ(account->Get(coin), 1e38f);
  EXPECT_FALSE(account->CanBuyPrice(price.get(), 39));
  EXPECT_FALSE(account->TryBuyPrice(price.get(), 39));
  std::vector<std::shared_ptr<Price>> prices{price};
  EXPECT_FALSE(account->TryBuyPrices(prices, 40));
  EXPECT_FLOAT_EQ(account->Get(coin), 1e38f);
  // rfind from position 0 tests for a prefix, so the grey of an unpayable price is checked and the
  // way the number itself is written is left open.
  EXPECT_EQ(price->Print(*account, 39).rfind("<color=#808080FF>", 0), 0u);
}

TEST_F(VaultTest, FormatCurrencyAmountUsesThePowerOfThousandSuffix) {
  MakeVault();
  // Below a thousand the amount is rounded to a whole number, so 12.6 gives 13. From there on it
  // is divided by a thousand per suffix: 2500000 / 1000 / 1000 = 2.5 with M. Past the last suffix
  // the number just grows, so 5e15 stays in B as 5000000.0.
  const std::pair<float, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1K"}, {1500, "1.5K"}, {2500000, "2.5M"}, {12.6f, "13"}, {5e15f, "5000000.0B"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(Vault::FormatCurrencyAmount(amount), text) << amount;
  Vault::ResetStatics();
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
  // Set past the account's own methods, so no save is triggered and the file can be told apart
  // from memory.
  account->currencies[0] = 99;  // changed in memory only
  Vault::Save(false);
  EXPECT_TRUE(Vault::HasPendingSave());
  StepSeconds(1.5);
  Vault::Save(false);  // restarts the wait
  // Three seconds after the first request nothing is written yet, because the second one started
  // the wait anew 1.5 s ago. The 0.6 s more bring that to 2.1 s, and by then the save has
  // happened.
  StepSeconds(1.5);
  EXPECT_EQ(ReadSave(), written);
  EXPECT_TRUE(Vault::HasPendingSave());
  StepSeconds(0.6);
  EXPECT_FALSE(Vault::HasPendingSave());
  EXPECT_NE(ReadSave().find("99.0"), std::string::npos);
}

TEST_F(VaultTest, ACorruptFileIsLoggedAndTheVaultStartsEmpty) {
  {
    // The inner block closes the stream, so the cut-off text is on disk before the vault loads it.
    std::ofstream out(SavePath());
    out << "{\"accounts\": [ {\"id\": \"A\", \"curr";
  }
  MakeVault();
  EXPECT_TRUE(log().Contains("[Save] Error, fail to load file at"));
  EXPECT_TRUE(Vault::Data()->accounts.empty());
  Vault::OpenAccount("A")->Gain(coin, 2);
  EXPECT_EQ(ReadSave(), R"({"accounts":[{"id":"A","currencies":[2.0]}]})");
}

TEST_F(VaultTest, AmountsSaturateAndNonFiniteGainsAreRefused) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  MakeVault();
  Account* account = Vault::OpenAccount("A");
  int changes = 0;
  account->Changed.Subscribe([&](const std::shared_ptr<Currency>&, float, platform::Vec3) { ++changes; });
  account->Gain(coin, 3e38f);
  // 3e38 + 3e38 is past the float range, so the balance stops at the largest float instead of
  // becoming infinite. The capped gain still raises Changed, hence two changes.
  account->Gain(coin, 3e38f);
  EXPECT_EQ(account->Get(coin), kLargest);
  EXPECT_FALSE(account->Enough(coin, std::numeric_limits<float>::infinity()));
  EXPECT_EQ(changes, 2);

  log().Clear();
  account->Gain(gem, 5);
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
    account->Gain(gem, bad);
  account->Spend(gem, std::numeric_limits<float>::quiet_NaN());
  account->Store(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(account->Get(gem), 5);
  EXPECT_EQ(changes, 3);
  // Three refused gains, one refused spend and one refused store. None of them raises Changed, so
  // the third change is the gain of 5.
  EXPECT_EQ(log().Count(platform::LogType::Warning), 5);
  EXPECT_TRUE(log().Contains("a gain of Infinity is refused, the amount stays 5"));
  account->Store(1, -4);
  EXPECT_EQ(account->Get(gem), 0);
  EXPECT_TRUE(log().Contains("amount -4 is below 0; 0 is stored"));
  account->Gain(gem, -3);  // a negative gain stops at 0
  EXPECT_EQ(account->Get(gem), 0);

  account->currencies[1] = std::numeric_limits<float>::quiet_NaN();  // past Store: still saved as a number
  Vault::Save(true);
  platform::json::Json file;
  // JSON has no way to write NaN, so a raw one would make the file unreadable. Parsing it and
  // checking each entry shows that a number, 0, was written in its place.
  ASSERT_TRUE(platform::json::Parse(ReadSave(), file, nullptr));
  const platform::json::Json& amounts = file["accounts"][0]["currencies"];
  ASSERT_EQ(amounts.size(), 2u);
  for (const auto& amount : amounts) EXPECT_TRUE(amount.is_number()) << amount.dump();
  EXPECT_EQ(amounts[0].get<float>(), kLargest);
  EXPECT_EQ(amounts[1].get<float>(), 0);

  account->Spend(coin, kLargest);
  EXPECT_EQ(account->Get(coin), 0);
}

// One bad value in the file costs only itself, and the file as it was is kept beside it.
TEST_F(VaultTest, AFileWithBadAmountsKeepsTheGoodOnesAndIsKeptAside) {
  const std::string original =
      R"({"accounts":[{"id":"Player","currencies":[500,null,-3,"NaN","Infinity",1e39,7]},)"
      R"({"id":5,"currencies":[1]},{"id":"B","currencies":[2.5]},{"id":"C","currencies":{"0":1}}]})";
  std::ofstream(SavePath()) << original;
  MakeVault();
  Account* player = nullptr;
  ASSERT_TRUE(Vault::TryGetAccount("Player", player));
  constexpr float kLargest = std::numeric_limits<float>::max();
  // Entry by entry: 500 and 7 stay, null, -3 and the text NaN become 0, and the text Infinity and
  // 1e39 become the largest float. Positions are kept, since an entry's index says which currency
  // it is.
  EXPECT_EQ(player->currencies, (std::vector<float>{500, 0, 0, 0, kLargest, kLargest, 7}));
  for (const char* message : {"Account Player: amount 1 is not a number; using 0",
                              "Account Player: amount 2 is negative; using 0", "amount 3 is not a number",
                              "Account Player: amount 4 is beyond the largest amount",
                              "Account Player: amount 5 is beyond the largest amount",
                              "Account 1 has no text id: it is dropped",
                              "Account C: \"currencies\" is not a list"})
    EXPECT_TRUE(log().Contains(message)) << message;
  // Player, B and C remain. An account without a text id is dropped whole, while C with an
  // unusable list is kept and left empty.
  EXPECT_EQ(Vault::Data()->accounts.size(), 3u);
  Account* b = nullptr;
  ASSERT_TRUE(Vault::TryGetAccount("B", b));
  EXPECT_EQ(b->currencies, std::vector<float>{2.5f});
  EXPECT_TRUE(log().Contains("The file as it was is kept as vault.save.corrupt-"));

  // Forces a new save over vault.save, so the comparison below shows that the copy kept aside is a
  // separate file holding the original bytes.
  player->Gain(coin, 1);
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
    if (entry.path().filename().string().starts_with("vault.save.corrupt-")) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
  EXPECT_EQ(ReadSave(), R"({"accounts":[{"id":"Player","currencies":[501.0,0.0,0.0,0.0,3.4028235e+38,)"
                       R"(3.4028235e+38,7.0]},{"id":"B","currencies":[2.5]},{"id":"C","currencies":[]}]})");

  // Many bad values: the first twenty are named, the rest counted.
  std::string many = R"({"accounts":[{"id":"M","currencies":[)";
  for (int i = 0; i < 50; ++i) many += i ? ",null" : "null";
  std::ofstream(SavePath()) << many << "]}]}";
  // Both resets matter: the vault must load the new file, and the warnings from the first one must
  // not enter the count.
  Vault::ResetStatics();
  log().Clear();
  MakeVault();
  EXPECT_EQ(log().Count(platform::LogType::Warning), 22);  // 20 named, the count, the copy kept
  EXPECT_TRUE(log().Contains("30 more values were repaired"));
  Account* m = nullptr;
  ASSERT_TRUE(Vault::TryGetAccount("M", m));
  EXPECT_EQ(m->currencies, std::vector<float>(50, 0.0f));
}

TEST_F(VaultTest, CallbacksWaitForInitialization) {
  int calls = 0;
  Vault::OnInitialized([&] { ++calls; });
  Vault::OnInitialized(nullptr);
  EXPECT_EQ(Vault::OpenAccount("A"), nullptr);
  EXPECT_EQ(calls, 0);
  MakeVault();
  EXPECT_EQ(calls, 1);
  // Once the vault is initialised a callback runs inside the call itself.
  Vault::OnInitialized([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Vault::MainCurrency(), coin);
}

TEST_F(VaultTest, CurrencyJumpThrowsACubeAndReturnsItAtTheEnd) {
  MakeVault();
  coin->color = {1, 0.8f, 0, 1};
  int done = 0;
  Vault::CurrencyJumpAnimation(coin, {0, 0, 0}, {4, 0, 0}, 0.5f, [&] { ++done; });
  // A currency outside the vault does not get its callback run, which is why done ends at 1 and
  // not 2.
  Vault::CurrencyJumpAnimation(foreign, {0, 0, 0}, {4, 0, 0}, 0.5f, [&] { ++done; });
  platform::SceneObject* cube = scene().Find("Coin");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->transform().LocalScale(), platform::Vec3(0.5f));
  StepSeconds(0.6);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Vault::CreateCurrencyCollectible(coin, 5, {0, 0, 0}, false), nullptr);
  EXPECT_TRUE(log().Contains("Cant create currency collectible since no collectible prefab is set"));
}

TEST_F(VaultTest, ACollectibleFliesWithoutItsColliderAndGoesBackToThePoolForReuse) {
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
  // The collider is off during the flight and back on at landing, so nothing can collide with the
  // collectible in mid-air.
  EXPECT_FALSE(collider->Enabled());
  StepSeconds(0.6);
  ASSERT_EQ(landed, flying->GetComponent<CurrencyCollectible>());
  EXPECT_EQ(landed->amount, 25);
  EXPECT_EQ(landed->currency, coin);
  EXPECT_TRUE(collider->Enabled());
  EXPECT_FALSE(flying->ActiveSelf());
  EXPECT_EQ(ObjectPool::PooledCount("CoinPickup"), 1);
  CurrencyCollectible* again = Vault::CreateCurrencyCollectible(coin, 3, {1, 0, 1}, false);
  // The same scene object comes back, so the earlier amount of 25 must be overwritten by the new
  // 3.
  EXPECT_EQ(&again->sceneObject(), flying);
  EXPECT_TRUE(flying->ActiveSelf());
  EXPECT_EQ(again->amount, 3);
  EXPECT_EQ(ObjectPool::PooledCount("CoinPickup"), 0);
}
