/*
 * Checks what a shop tap does to the saved money, the button's own price, its colour and the
 * board. The tests write the money into the record, build the grid, then tap columns. A price
 * starts at 10 and rises by 5 with each purchase on that button. Money can change without an
 * event, so GainMoney updates the record and then raises one, and the buttons react to that event.
 */
#include "game/merge/ShopButton.h"

#include "MergeFixture.h"
#include "game/core/LevelEvents.h"

using namespace merge_test;

namespace {

class ShopButtonTest : public MergeTest {
protected:
  ShopButton& Button(int column) {
    return *scene().Find(GridSystem::kShopRootName)->GetChild(column)->GetComponent<ShopButton>();
  }
  bool IsGrey(int column) { return Button(column).CurrentColor() == platform::Color{0.5f, 0.5f, 0.5f, 1}; }
  std::string PriceText(int column) {
    return Button(column).sceneObject().Find("price")->GetComponent<platform::WorldText>()->GetText();
  }
  // Gives 1 only while the effect is still playing, so a check for 0 needs time for an earlier
  // burst to end.
  int ShopEffects(int column) {
    return Button(column).sceneObject().Find("fx")->GetComponent<platform::ParticleEffect>()->IsPlaying() ? 1 : 0;
  }
  static void GainMoney(int amount) {
    // The record changes first because the buttons compare its total with their price when the
    // event arrives.
    Record().Money += amount;
    game::core::LevelEvents::onUpdateMoney.Raise(amount);
  }
};

}  // namespace

TEST_F(ShopButtonTest, With25MoneyTwoPurchasesCost10Then15AndGreyEveryButton) {
  Record().Money = 25;
  MakeGrid();
  EXPECT_EQ(PriceText(0), "$10");
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(IsGrey(k));

  TapShop(0);
  EXPECT_EQ(Record().Money, 15);
  EXPECT_EQ(Button(0).currentPrice(), 15);
  EXPECT_EQ(PriceText(0), "$15");
  EXPECT_EQ(Button(1).currentPrice(), 10) << "each button has its own price";
  EXPECT_EQ(ShopEffects(0), 1);
  ASSERT_NE(ItemOn(0, 0), nullptr);
  EXPECT_EQ(ItemOn(0, 0)->itemView()->itemType(), ITEM_TYPE::WEAPON);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(IsGrey(k));

  TapShop(0);
  EXPECT_EQ(Record().Money, 0);
  EXPECT_EQ(PriceText(0), "$20");
  EXPECT_NE(ItemOn(0, 1), nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(IsGrey(k)) << "button " << k;

  // The record was saved at once.
  auto fresh = std::make_shared<game::core::SaveMaster>();
  // A separate record loads through the same save configuration, so the check does not read the
  // value still in memory.
  fresh->playerSave.saveConfig = Record().saveConfig;
  fresh->playerSave.Load();
  EXPECT_EQ(fresh->playerSave.Money, 0);
}

TEST_F(ShopButtonTest, ATapWithExactMoneySucceedsAndOneShortDoesNothing) {
  Record().Money = 19;
  MakeGrid();
  TapShop(2);
  EXPECT_EQ(Record().Money, 9);
  EXPECT_EQ(ItemOn(0, 0)->itemView()->itemType(), ITEM_TYPE::MAGAZINE);
  TapShop(1);
  EXPECT_EQ(Record().Money, 9) << "9 is below 10";
  EXPECT_EQ(ItemOn(0, 1), nullptr);
  EXPECT_EQ(Button(1).currentPrice(), 10);
  GainMoney(1);
  TapShop(1);
  EXPECT_EQ(Record().Money, 0);
  EXPECT_EQ(ItemOn(0, 1)->itemView()->itemType(), ITEM_TYPE::AMMO);
}

TEST_F(ShopButtonTest, AFullBoardSellsNothing) {
  Record().Money = 1000;
  MakeGrid();
  // Three purchases per column fill the nine cells and take each price from 10 to 25.
  for (int n = 0; n < 9; ++n) TapShop(n % 3);
  const int money = Record().Money;
  StepSeconds(2);
  ASSERT_EQ(ShopEffects(0), 0);
  TapShop(0);
  EXPECT_EQ(Record().Money, money);
  EXPECT_EQ(Button(0).currentPrice(), 25);
  EXPECT_EQ(ShopEffects(0), 0);
}

TEST_F(ShopButtonTest, OnlyAGainThatCoversThePriceRestoresTheColourAndAGainNeverGreys) {
  Record().Money = 5;
  MakeGrid();
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(IsGrey(k)) << "greyed at initialise";
  GainMoney(3);
  EXPECT_TRUE(IsGrey(0)) << "8 is still below 10";
  GainMoney(2);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(IsGrey(k));
  EXPECT_EQ(Button(0).CurrentColor(), kShopColor);

  GainMoney(10);  // 20
  TapShop(0);     // 10 left, weapon price 15
  EXPECT_TRUE(IsGrey(0));
  EXPECT_FALSE(IsGrey(1));
  // Money drops to 4 behind the buttons' back; the event then finds 4 below 10 and still leaves
  // button 1 coloured.
  Record().Money = 4;
  game::core::LevelEvents::onUpdateMoney.Raise(0);
  EXPECT_FALSE(IsGrey(1)) << "money events never grey a button";
  GainMoney(11);  // 15
  EXPECT_FALSE(IsGrey(0));
}
