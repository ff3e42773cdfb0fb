/*
 * Checks a money counter that counts towards a new amount and bounces its icon, either at once or
 * when an icon flying in from a point in the world arrives. The fixture wires a counter by hand,
 * shows it, and gives it a bounce that can be read from the icon's scale. Tests call Refresh with
 * or without a world point, step frames, then read the text, the bounce and the number of icons in
 * flight. Hiding the counter drops the icons on their way.
 */
#include "game/menus/MenuCurrencyInfo.h"

#include <gtest/gtest.h>

#include "game/menus/CurrencyObject.h"
#include "platform/camera/Camera.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A shown counter whose icon doubles in size while it bounces, and a flying-icon template.
class MenuCurrencyInfoTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Input::SetScreenSize({540, 960});
    SceneObject& cameraObject = Create("Main Camera");
    cameraObject.transform().SetPosition({0, 5, -10});
    camera = &cameraObject.AddComponent<platform::Camera>();
    platform::ObjectTemplates::Register("Coin", [](SceneObject& root) { root.AddComponent<Menus::CurrencyObject>(); });

    SceneObject& object = Create("MenuCurrencyInfo");
    // Kept inactive while its references are filled in, so the counter first becomes active,
    // through Show, with everything in place.
    object.SetActive(false);
    counter = &object.AddComponent<Menus::MenuCurrencyInfo>();
    text = &object.CreateChild("Value").AddComponent<platform::Text>();
    counter->_valueText.Reset(text);
    icon = &object.CreateChild("Icon");
    icon->transform().SetPosition({60, 900, 0});
    counter->_iconTransform.Reset(icon);
    counter->_bounceTransform.Reset(icon);
    counter->_bounceDuration = 0.05f;
    // A constant curve of 2 holds the scale at exactly 2 for the whole bounce, which is why
    // Bouncing can compare for equality. At 0.05 s a bounce lasts about three frames.
    counter->_bounceCurve = platform::AnimationCurve::Constant(0, 1, 2);
    counter->_currencyObjectTemplate.name = "Coin";
    counter->Show();
    Step();
  }
  bool Bouncing() const { return icon->transform().LocalScale().x == 2; }
  // Steps frame by frame for `seconds`, counting the bounces that begin.
  int BouncesWithin(double seconds) {
    int bounces = 0;
    // Starting from the current state keeps a bounce already running from being counted again by
    // the next call. Only a change from resting to bouncing counts, so bounces that overlap would
    // count as one.
    bool was = Bouncing();
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      Step();
      if (Bouncing() && !was) ++bounces;
      was = Bouncing();
    }
    return bounces;
  }

  platform::Camera* camera = nullptr;
  Menus::MenuCurrencyInfo* counter = nullptr;
  platform::Text* text = nullptr;
  SceneObject* icon = nullptr;
};

}  // namespace

TEST_F(MenuCurrencyInfoTest, TheCounterShowsWholeAmountsAndCountsToANewOneInHalfASecond) {
  EXPECT_EQ(Menus::MenuCurrencyInfo::Instance(), counter);
  // The fraction is cut off, not rounded: 12.9 shows as 12.
  counter->SetInstantly(12.9f);
  EXPECT_EQ(text->GetText(), "12");

  counter->SetInstantly(0);
  counter->Refresh(100);
  EXPECT_TRUE(Bouncing());
  StepSeconds(0.25);
  EXPECT_EQ(text->GetText(), "50");
  StepSeconds(0.25);
  EXPECT_EQ(text->GetText(), "100");
  EXPECT_FLOAT_EQ(counter->value(), 100);
  EXPECT_FALSE(Bouncing()) << "the bounce ends at scale 1";
  EXPECT_EQ(icon->transform().LocalScale(), Vec3(1, 1, 1));

  // Halfway to 200, SetInstantly stops the count where it is told.
  counter->Refresh(200);
  StepSeconds(0.2);
  counter->SetInstantly(7);
  // The old count had 0.3 s left, so 0.5 s is long enough to show it if it were still running.
  StepSeconds(0.5);
  EXPECT_EQ(text->GetText(), "7");
}

TEST_F(MenuCurrencyInfoTest, AHiddenCounterIgnoresRefreshes) {
  counter->SetInstantly(5);
  counter->HideImmediately();
  counter->Refresh(100);
  // Both forms are tried, since one would start a count and a bounce and the other would launch an
  // icon.
  counter->Refresh(100, {0, 0, 0});
  StepSeconds(0.6);
  EXPECT_EQ(text->GetText(), "5");
  EXPECT_EQ(counter->FlyingCount(), 0u);
  EXPECT_FALSE(Bouncing());
}

TEST_F(MenuCurrencyInfoTest, EachFlyingIconBouncesTheCounterOnceWhenItArrives) {
  counter->Refresh(10, {0, 0, 5});
  ASSERT_EQ(counter->FlyingCount(), 1u);
  // The icon starts where the world point is seen on screen and ends on the counter's icon.
  const Vec3 seen = camera->WorldToScreenPoint({0, 0, 5});
  SceneObject* flying = counter->sceneObject().Find("Coin(Clone)");
  ASSERT_NE(flying, nullptr);
  EXPECT_NEAR(flying->transform().Position().x, seen.x, 0.5f);
  EXPECT_NEAR(flying->transform().Position().y, seen.y, 0.5f);
  EXPECT_FALSE(Bouncing()) << "no bounce before the icon arrives";

  // Launches are 0.1 s apart, twice the length of a bounce, so the three arrivals stay separate.
  // The last icon has 0.5 s to land.
  int bounces = BouncesWithin(0.1);
  counter->Refresh(20, {1, 0, 5});
  bounces += BouncesWithin(0.1);
  counter->Refresh(30, {2, 0, 5});
  bounces += BouncesWithin(0.5);
  EXPECT_EQ(bounces, 3);
  EXPECT_EQ(counter->FlyingCount(), 0u);
  EXPECT_EQ(counter->sceneObject().Find("Coin(Clone)"), nullptr) << "arrived icons are destroyed";
  EXPECT_EQ(text->GetText(), "30");
}

TEST_F(MenuCurrencyInfoTest, HidingTheCounterWhileIconsFlyRemovesThemWithoutABounce) {
  counter->Refresh(10, {0, 0, 5});
  counter->Refresh(20, {1, 0, 5});
  Step();
  ASSERT_EQ(counter->FlyingCount(), 2u);
  counter->HideImmediately();
  EXPECT_EQ(counter->FlyingCount(), 0u);
  // Stepping on shows that no arrival is still pending for the removed icons.
  EXPECT_EQ(BouncesWithin(0.5), 0);
  EXPECT_EQ(counter->sceneObject().Find("Coin(Clone)"), nullptr);

  // Shown again, it works as before.
  counter->Show();
  counter->Refresh(30, {0, 0, 5});
  EXPECT_EQ(BouncesWithin(0.5), 1);
}
