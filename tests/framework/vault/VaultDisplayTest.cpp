// The vault on screen: the panel's rows, the gain icons of the vault canvas and the collect
// overlay's flying icons.

#include <gtest/gtest.h>

#include <memory>

#include "framework/menus/MenuManager.h"
#include "framework/menus/UiPool.h"
#include "framework/vault/AccountCurrencyDrawer.h"
#include "framework/vault/UiCollect.h"
#include "framework/vault/UiCollectData.h"
#include "framework/vault/UiCollectObject.h"
#include "framework/vault/Vault.h"
#include "framework/vault/VaultCanvas.h"
#include "framework/vault/VaultDrawer.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using namespace framework::vault;
using platform::SceneObject;

namespace {

// Fixture with a live vault of two currencies, an open account and a canvas to hang rects on. The
// currencies differ in hideIfZero, which the row test relies on. Three templates are registered by
// name, so the code under test can build icons, rows and the overlay from a template name alone.
class VaultDisplayTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Input::SetScreenSize({540, 1170});
    coin->name = "Coin";
    coin->icon = "coin";
    coin->hideIfZero = false;
    gem->name = "Gem";
    gem->icon = "gem";
    gem->hideIfZero = true;
    auto& object = Create("Vault");
    // The object stays inactive while the vault is configured, because activating it runs the
    // vault's initialisation, which must find the items and formats already set.
    object.SetActive(false);
    Vault& vault = object.AddComponent<Vault>();
    vault.items = {coin, gem};
    vault.format = "{0}{1}";
    vault.formats = {"", "K", "M"};
    object.SetActive(true);
    // Opening must follow the activation above: before a vault has initialised, OpenAccount
    // returns null.
    account = Vault::OpenAccount("PlayerAccount");

    canvas = &Create("Canvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<platform::UiRect>();

    platform::ObjectTemplates::Register("CoinIcon", [](SceneObject& root) {
      root.AddComponent<platform::UiRect>();
      root.AddComponent<platform::Image>();
      root.AddComponent<UiCollectObject>();
    });
    platform::ObjectTemplates::Register("CurrencyRow", [](SceneObject& root) {
      root.AddComponent<platform::UiRect>();
      auto& row = root.AddComponent<AccountCurrencyDrawer>();
      row.Txt = &root.CreateChild("Amount").AddComponent<platform::Text>();
      row.Img = &root.CreateChild("Icon").AddComponent<platform::Image>();
    });
    platform::ObjectTemplates::Register("Collect", [](SceneObject& root) {
      root.AddComponent<platform::Canvas>();
      root.AddComponent<platform::UiRect>();
      root.AddComponent<framework::menus::UiPool>();
      root.AddComponent<UiCollect>();
    });
  }

  platform::UiRect& Rect(const char* name, platform::Vec2 position) {
    auto& rect = canvas->CreateChild(name).AddComponent<platform::UiRect>();
    rect.SetAnchoredPosition(position);
    return rect;
  }

  // The manager gets just the name of the Collect template, and OfMenuManager produces the overlay
  // from it. Tests that play icons call this first.
  UiCollect& MakeCollect() {
    auto& manager = Create("MenuManager").AddComponent<framework::menus::MenuManager>();
    manager._uiCollectTemplate.name = "Collect";
    UiCollect* collect = UiCollect::OfMenuManager();
    EXPECT_NE(collect, nullptr);
    return *collect;
  }

  std::shared_ptr<UiCollectData> Data(float duration = 0.5f) {
    auto data = std::make_shared<UiCollectData>();
    data->_template.name = "CoinIcon";
    data->_duration = duration;
    return data;
  }

  std::shared_ptr<Currency> coin = std::make_shared<Currency>();
  std::shared_ptr<Currency> gem = std::make_shared<Currency>();
  Account* account = nullptr;
  SceneObject* canvas = nullptr;
};

}  // namespace

TEST(UiCollectDataTest, AmountsMapLinearlyOntoIconCountsBetweenTheEnds) {
  const UiCollectData defaults;
  struct Case {
    float amount;
    int icons;
  };
  // The middle case shows the mapping: 505 lies (505 - 10) / (1000 - 10) = 0.5 of the way along,
  // so it gives 10 + 0.5 * 90 = 55 icons. Amounts outside the range take the nearest end.
  for (const Case c : {Case{-50, 10}, Case{5, 10}, Case{10, 10}, Case{505, 55}, Case{1000, 100}, Case{5000, 100}})
    EXPECT_EQ(defaults.GetObjectsCount(c.amount), c.icons) << c.amount;
  UiCollectData flat;
  flat._currencyAmount = {100, 100};  // a designer range of one point never divides by zero
  EXPECT_EQ(flat.GetObjectsCount(50), 10);
  EXPECT_EQ(flat.GetObjectsCount(100), 100);
}

TEST_F(VaultDisplayTest, TheCanvasLaunchesOneIconPerWholeUnitUpToItsMaxAndReusesThem) {
  auto& overlay = canvas->CreateChild("VaultCanvas");
  overlay.AddComponent<platform::UiRect>();
  auto& vaultCanvas = overlay.AddComponent<VaultCanvas>();
  vaultCanvas.durationRange = {0.2f, 0.2f};
  auto& target = Rect("Target", {200, 500});
  vaultCanvas.Link(account, &target);

  account->Gain(coin, 2.5f);
  // The half unit counts as one more icon, so 2.5 launches three.
  EXPECT_EQ(vaultCanvas.BusyCount(), 3);
  EXPECT_EQ(vaultCanvas.items.size(), 3u);
  EXPECT_EQ(vaultCanvas.items[2]->sceneObject().Name(), "2");
  EXPECT_EQ(vaultCanvas.items[0]->SpriteName(), "coin");
  account->Spend(coin, 1);
  EXPECT_EQ(vaultCanvas.BusyCount(), 3);  // a spend launches none

  StepSeconds(0.5);  // pop out for 0.2 s, then fly for 0.1 s
  EXPECT_EQ(vaultCanvas.BusyCount(), 0);
  EXPECT_NEAR(vaultCanvas.items[0]->transform().Position().x, target.transform().Position().x, 0.01);

  // 500 units are cut to the maximum of 100 icons. Three come from the earlier launch and 97 are
  // new, so the list ends at 100 rather than 103.
  account->Gain(coin, 500);
  EXPECT_EQ(vaultCanvas.BusyCount(), 100);
  EXPECT_EQ(vaultCanvas.items.size(), 100u);  // the three free icons were taken again

  vaultCanvas.Unlink();
  // The hundred icons still in the air have to land first; otherwise they would hide whether the
  // gain after Unlink launched more.
  StepSeconds(0.5);
  account->Gain(coin, 5);
  EXPECT_EQ(vaultCanvas.BusyCount(), 0);
}

TEST_F(VaultDisplayTest, CollectIconsFlyToTheTargetAndGoBackToThePool) {
  UiCollect& collect = MakeCollect();
  EXPECT_EQ(collect.sceneObject().Name(), "UiCollect");
  auto data = Data(0.5f);
  data->_prewarmObjectsCount = 4;
  EXPECT_FALSE(collect.CollectWasPrewarmed(*data));
  collect.PrewarmCollect(*data);
  EXPECT_TRUE(collect.CollectWasPrewarmed(*data));

  auto& from = Rect("From", {-200, -400});
  auto& to = Rect("To", {150, 450});
  int arrived = 0, ended = 0;
  platform::Vec3 arrival{0, 0, 0};
  // The int 3 is a number of icons, not an amount: as an amount it would map to 10. The first
  // callback runs once after the last arrival, the second once per icon. The second reads
  // MovingObjects().front(), which works because the arriving icon is still listed while its
  // callback runs.
  collect.Play(data, 3, &from, &to, [&] { ++ended; }, [&] {
    ++arrived;
    arrival = collect.MovingObjects().front()->transform().Position();
  });
  Step(2);  // one icon at once, then one per frame
  EXPECT_EQ(collect.MovingObjects().size(), 3u);
  const framework::menus::UiPool::PoolData* pool = collect.Pool()->Pool(data->Template());
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Destroyed.size(), 1u);  // three of the four prewarmed icons in flight
  const platform::Vec3 mid = collect.MovingObjects()[0]->transform().Position();
  EXPECT_GT(mid.y, from.transform().Position().y);
  EXPECT_LT(mid.y, to.transform().Position().y);

  to.SetAnchoredPosition({100, 300});  // a moving target is followed
  // The last icon has just been launched, so slightly more than the 0.5 s flight time is stepped
  // to bring all three home.
  StepSeconds(0.6);
  EXPECT_EQ(arrived, 3);
  EXPECT_TRUE(collect.MovingObjects().empty());
  EXPECT_EQ(pool->Destroyed.size(), 4u);
  EXPECT_EQ(ended, 1);
  EXPECT_NEAR(arrival.x, to.transform().Position().x, 0.01);
  EXPECT_NEAR(arrival.y, to.transform().Position().y, 0.01);
}

TEST_F(VaultDisplayTest, DisablingTheOverlayReturnsEveryFlyingIcon) {
  UiCollect& collect = MakeCollect();
  auto data = Data(2.0f);
  auto& from = Rect("From", {0, -400});
  auto& to = Rect("To", {0, 400});
  int arrived = 0;
  collect.Play(data, 1000.0f, &from, &to, nullptr, [&] { ++arrived; });  // 100 icons
  // One icon leaves in Play and one more in each of the four frames, so 5 of the 100 are in flight
  // when the overlay is switched off.
  Step(4);
  ASSERT_EQ(collect.MovingObjects().size(), 5u);
  collect.sceneObject().SetActive(false);
  EXPECT_TRUE(collect.MovingObjects().empty());
  const auto* pool = collect.Pool()->Pool(data->Template());
  EXPECT_TRUE(pool->Alive.empty());
  // The five go back to the pool and the other 95 are never launched. Being returned this way does
  // not count as an arrival, so the callback stays silent.
  EXPECT_EQ(pool->Destroyed.size(), 5u);
  EXPECT_EQ(arrived, 0);

  auto missing = Data();
  missing->_template.name = "NoSuchIcon";
  collect.Play(missing, 10, &from, &to);
  Step(3);
  EXPECT_TRUE(log().Contains("The collect data has no icon template \"NoSuchIcon\"; nothing flies"));
  EXPECT_EQ(log().Count(platform::LogType::Error), 1);  // one line, not one per icon
}

TEST_F(VaultDisplayTest, TheDrawerShowsOneRowPerCurrencyAndPulsesTheChangedOneOnce) {
  auto& panel = canvas->CreateChild("Panel");
  panel.AddComponent<platform::UiRect>();
  auto& drawer = panel.AddComponent<VaultDrawer>();
  drawer.noun = &panel.CreateChild("Noun").AddComponent<platform::Text>();
  drawer.template_.name = "CurrencyRow";
  drawer.Initialize();
  // Gained before the drawer is linked, so the row can show 1500 only if Link reads the amounts
  // already in the account.
  account->Gain(coin, 1500);

  drawer.Link(account);
  drawer.Link(account);  // linking again keeps one subscription
  EXPECT_EQ(drawer.noun->GetText(), "PlayerAccount");
  ASSERT_EQ(drawer.items.size(), 2u);
  EXPECT_TRUE(drawer.items[0]->sceneObject().ActiveSelf());
  EXPECT_FALSE(drawer.items[1]->sceneObject().ActiveSelf());  // a gem at zero hides
  EXPECT_EQ(drawer.items[0]->Txt->GetText(), Vault::FormatCurrencyAmount(1500));
  EXPECT_EQ(drawer.items[1]->Img->SpriteName(), "gem");

  account->Gain(gem, 3);
  EXPECT_TRUE(drawer.items[1]->sceneObject().ActiveSelf());
  EXPECT_EQ(drawer.items[1]->Txt->GetText(), "3");
  // Halfway through the pulse the scale is near 1.1 and the text has lost most of its red; by
  // 0.325 s in total the row is back to its normal size.
  StepSeconds(0.125);
  EXPECT_NEAR(drawer.items[1]->transform().LocalScale().x, 1.1f, 0.02f);  // one pulse, at its top
  EXPECT_LT(drawer.items[1]->Txt->GetColor().r, 0.2f);
  StepSeconds(0.2);
  EXPECT_NEAR(drawer.items[1]->transform().LocalScale().x, 1.0f, 0.001f);
  EXPECT_EQ(drawer.items.size(), 2u);

  auto foreign = std::make_shared<Currency>();
  drawer.TryBump(foreign, 1);  // not a vault currency: no row
  EXPECT_EQ(drawer.items.size(), 2u);
  drawer.Unlink();
  // The account now holds 4 gems, so a text still at 3 proves the drawer no longer listens.
  account->Gain(gem, 1);
  EXPECT_EQ(drawer.items[1]->Txt->GetText(), "3");
}

TEST_F(VaultDisplayTest, ARowRefreshFliesIconsIntoItselfAndRunsItsTotalUp) {
  UiCollect& collect = MakeCollect();
  SceneObject* rowObject = platform::ObjectTemplates::Instantiate("CurrencyRow", canvas);
  auto& row = *rowObject->GetComponent<AccountCurrencyDrawer>();
  row._collectData = Data(0.3f);
  row._collectStart = &Rect("Start", {0, 0});
  row._collectTarget = &Rect("Target", {0, 400});
  row.Refresh(0, {0, 0, 0});
  Step();
  EXPECT_TRUE(collect.MovingObjects().empty());  // nothing flies for nothing gained
  // 100 lies 90 / 990 of the way along the default range, giving 10 + 8.2 = 18.2, which is counted
  // up to 19 icons.
  row.Refresh(100, {0, 0, 0});
  EXPECT_EQ(collect.MovingObjects().size(), 1u);  // the first of 19 icons leaves at once
  // This is still within the 0.3 s duration, so the shown value must already be climbing and lie
  // strictly between 0 and 100.
  StepSeconds(0.25);
  EXPECT_GT(row.Value(), 0);
  EXPECT_LT(row.Value(), 100);
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(row.Value(), 100);
}
