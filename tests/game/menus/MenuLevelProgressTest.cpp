/*
 * Checks a level progress bar: Setup writes the level number and empties the bar, and Refresh
 * eases the fill to a new value over 0.15 s. The fixture wires a text and an image to the bar
 * while it is inactive, then shows it.
 */
#include "game/menus/MenuLevelProgress.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;

namespace {

class MenuLevelProgressTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::SceneObject& object = Create("MenuLevelProgress");
    object.SetActive(false);
    bar = &object.AddComponent<Menus::MenuLevelProgress>();
    text = &object.CreateChild("Level").AddComponent<platform::Text>();
    fill = &object.CreateChild("Fill").AddComponent<platform::Image>();
    bar->_levelInfoText.Reset(text);
    bar->_fillMask.Reset(fill);
    bar->Show();
  }
  Menus::MenuLevelProgress* bar = nullptr;
  platform::Text* text = nullptr;
  platform::Image* fill = nullptr;
};

}  // namespace

TEST_F(MenuLevelProgressTest, SetupNamesTheLevelOnlyFromOneOnAndEmptiesTheBar) {
  EXPECT_EQ(Menus::MenuLevelProgress::Instance(), bar);
  // A filled bar to begin with, so the 0 read below must come from Setup.
  fill->SetFillAmount(0.6f);
  bar->Setup(7);
  EXPECT_EQ(text->GetText(), "7");
  EXPECT_EQ(fill->FillAmount(), 0);
  bar->Setup(0);
  EXPECT_EQ(text->GetText(), "");
  bar->Setup(-3);
  EXPECT_EQ(text->GetText(), "");
}

TEST_F(MenuLevelProgressTest, TheBarEasesToEachValueInFifteenHundredthsOfASecond) {
  bar->Setup(1);
  bar->Refresh(0.6f);
  // Half of the 0.15 s should give about half of 0.6; the tolerance allows for whole frames. The
  // next 0.1 s passes the end.
  StepSeconds(0.075);
  EXPECT_NEAR(fill->FillAmount(), 0.3f, 0.05f);
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);
  EXPECT_FLOAT_EQ(bar->currentValue(), 0.6f);

  bar->Refresh(0.2f);  // back down, from where it is
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.2f);

  bar->sceneObject().SetActive(false);
  bar->Refresh(1);
  bar->sceneObject().SetActive(true);
  // Time passes after reactivation, so a refresh merely postponed would show here.
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.2f) << "an inactive bar ignores the refresh";
}
