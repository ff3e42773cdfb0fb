/*
 * Drives the full-screen cover that hides the game between scenes through opening, closing,
 * interruption and touch blocking. A transitioner is built inactive, configured, set up and then
 * activated; from there Open and Close run over time, and the tests sample the cover's alpha, the
 * fader or the size of the sprite hole between steps. Timing matters throughout: the start delay
 * and a fade each take about half a second, so a step of 0.25 s lands in the middle of a fade. The
 * last test checks separately that a FullScreenUi fills the screen from inside a small panel.
 */
#include "framework/menus/Transitioner.h"
#include "framework/menus/FullScreenUi.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace menutest {
namespace {

using framework::menus::AddTransitioner;
using framework::menus::Transitioner;

class TransitionerTest : public TouchFixture {
protected:
  // The root stays inactive until the fields are configured and Setup has run, so activation
  // already sees the final settings. Activating earlier would start the component with its
  // defaults.
  template <class Configure>
  Transitioner& MakeTransitioner(Configure configure) {
    platform::SceneObject& root = Create("Transitioner");
    root.SetActive(false);
    Transitioner& transitioner = AddTransitioner(root, 5000);
    configure(transitioner);
    transitioner.Setup();
    root.SetActive(true);
    return transitioner;
  }
  Transitioner& MakeTransitioner() {
    return MakeTransitioner([](Transitioner&) {});
  }
  // Two alphas are involved: this one belongs to the whole transitioner, the next to the fader
  // inside it. The tests expect 1 in both while closed.
  static float CoverAlpha(Transitioner& t) { return t.AlphaGroup()->Alpha(); }
  static float FaderAlpha(Transitioner& t) { return t.Fader()->AlphaGroup()->Alpha(); }
};

TEST_F(TransitionerTest, ItStartsClosedAndOpensByItselfAfterTheStartDelay) {
  Transitioner& t = MakeTransitioner();
  EXPECT_EQ(Transitioner::Instance(), &t);
  Step();
  EXPECT_EQ(CoverAlpha(t), 1);
  EXPECT_EQ(FaderAlpha(t), 1);
  EXPECT_TRUE(t.IsClosed());
  // Brackets the start delay: nothing has opened after 0.45 s, and the log shows the opening 0.1 s
  // later.
  StepSeconds(0.45);
  EXPECT_FALSE(log().Contains("Transition open"));
  StepSeconds(0.1);
  EXPECT_TRUE(log().Contains("Transition open"));
  StepSeconds(0.25);
  EXPECT_GT(FaderAlpha(t), 0.2f);
  EXPECT_LT(FaderAlpha(t), 0.8f);
  StepSeconds(0.3);
  EXPECT_EQ(CoverAlpha(t), 0);
  // Once open, the fader's object is switched off as well, not merely transparent.
  EXPECT_FALSE(t.Fader()->sceneObject().ActiveSelf());
  EXPECT_FALSE(t.IsClosed());
}

TEST_F(TransitionerTest, ALevelLoadDuringTheStartDelayKeepsTheCoverItAskedFor) {
  Transitioner& t = MakeTransitioner();
  StepSeconds(0.3);
  int closed = 0;
  // The callback runs inside Close because the screen is covered already. The same call has to
  // cancel the pending automatic opening, which would otherwise uncover the screen in the middle
  // of the load.
  t.Close([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "already covered";
  EXPECT_EQ(FaderAlpha(t), 1);
  StepSeconds(1);
  EXPECT_FALSE(log().Contains("Transition open"));
  EXPECT_EQ(CoverAlpha(t), 1);
  bool opened = false;
  t.Open([&] { opened = true; });
  StepSeconds(0.6);
  EXPECT_TRUE(opened);
  EXPECT_EQ(CoverAlpha(t), 0);
}

TEST_F(TransitionerTest, NotStartingClosedItShowsNothingAndDoesNotOpen) {
  Transitioner& t = MakeTransitioner([](Transitioner& tr) { tr._startClosed = false; });
  StepSeconds(1.2);
  // The configure step changed only _startClosed; an automatic opening makes no sense with nothing
  // to uncover, so the flag must read false too.
  EXPECT_FALSE(t._autoOpenAtStart);
  EXPECT_EQ(CoverAlpha(t), 0);
  EXPECT_FALSE(t.Fader()->sceneObject().ActiveSelf());
  EXPECT_FALSE(log().Contains("Transition open"));
}

TEST_F(TransitionerTest, ClosingHidesEveryMenuOnceTheScreenIsCovered) {
  for (bool hideAll : {true, false}) {
    SCOPED_TRACE(hideAll ? "hide all" : "keep menus");
    MenuManager& manager = MakeManager();
    Menu& a = Get<MenuAlpha>(manager);
    a.ShowImmediately();
    Transitioner& t = MakeTransitioner([hideAll](Transitioner& tr) {
      tr._startClosed = false;
      tr._hideAllMenusOnClosed = hideAll;
    });
    std::vector<std::string> order;
    t.OnClosed.AddListener([&] { order.push_back("OnClosed"); });
    // Records whether the menu is still shown at the moment the callback runs. In both rounds it
    // is, so the callback comes before OnClosed and before any menu is hidden.
    t.Close([&] { order.push_back(a.IsShownOrAlmost() ? "closed, menu shown" : "closed, menu hidden"); });
    StepSeconds(0.25);
    EXPECT_GT(FaderAlpha(t), 0.2f);
    EXPECT_LT(FaderAlpha(t), 0.8f);
    EXPECT_TRUE(a.IsShownOrAlmost());
    StepSeconds(0.3);
    EXPECT_EQ(FaderAlpha(t), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"closed, menu shown", "OnClosed"}));
    EXPECT_EQ(a.State(), hideAll ? Menu::States::Hidden : Menu::States::Shown);
    // Both objects go before the next round, so that it starts with its own manager and
    // transitioner.
    platform::Destroy(&manager.sceneObject());
    platform::Destroy(&t.sceneObject());
    Step();
  }
}

TEST_F(TransitionerTest, AnOpenBeforeTheCloseEndsReplacesIt) {
  Transitioner& t = MakeTransitioner([](Transitioner& tr) { tr._startClosed = false; });
  int closed = 0, opened = 0;
  t.Close([&] { ++closed; });
  StepSeconds(0.2);
  t.Open([&] { ++opened; });
  StepSeconds(1);
  // The replaced close drops its callback for good. Code that waits for it must not assume it
  // comes once Open has been called.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(CoverAlpha(t), 0);
}

TEST_F(TransitionerTest, TheSpriteMaskShrinksTheHoleToCloseAndGrowsItToOpen) {
  Transitioner& t = MakeTransitioner([](Transitioner& tr) {
    tr._startClosed = false;
    tr._mode = Transitioner::EMode::SpriteMask;
    tr._sprite = "circle";
  });
  // A fixed full size makes the halfway values predictable: about 500 wide on closing and about
  // 1000 high on opening, with wide margins for the easing.
  t.SizeAnimator()->_fullSize = {1000, 2000};
  EXPECT_EQ(t.SizeAnimator()->_spriteImage->SpriteName(), "circle");
  bool closed = false;
  t.Close([&] { closed = true; });
  EXPECT_FALSE(t.Fader()->sceneObject().ActiveSelf());
  EXPECT_TRUE(t.SizeAnimator()->sceneObject().ActiveSelf());
  StepSeconds(0.25);
  const platform::Vec2 half = t.SizeAnimator()->UiRect()->SizeDelta();
  EXPECT_GT(half.x, 300);
  EXPECT_LT(half.x, 700);
  StepSeconds(0.3);
  EXPECT_TRUE(closed);
  EXPECT_EQ(t.SizeAnimator()->UiRect()->SizeDelta(), platform::Vec2(0, 0));
  t.Open(nullptr);
  StepSeconds(0.25);
  EXPECT_GT(t.SizeAnimator()->UiRect()->SizeDelta().y, 600);
  StepSeconds(0.3);
  // After opening, the hole is set back to zero and its object switched off, so the final size is
  // not the full size reached during the animation.
  EXPECT_EQ(t.SizeAnimator()->UiRect()->SizeDelta(), platform::Vec2(0, 0));
  EXPECT_FALSE(t.SizeAnimator()->sceneObject().ActiveSelf());
}

TEST_F(TransitionerTest, TouchesReachNothingWhileTheScreenIsCovered) {
  MakeButtonBehind();
  Transitioner& t = MakeTransitioner();
  Step();
  Tap({100, 100});
  EXPECT_EQ(clicks, 0);
  // Long enough for the start delay and the fade that follows it to finish.
  StepSeconds(1.1);
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  t.Close(nullptr);
  // Tapped straight after Close, before the fade can have covered the screen: touches are blocked
  // from the start of the closing, not from its end.
  Tap({100, 100});
  EXPECT_EQ(clicks, 1) << "closing";
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST_F(TransitionerTest, AFullScreenElementCoversTheScreenFromInsideASmallPanel) {
  platform::SceneObject& root = Create("Canvas");
  root.AddComponent<platform::Canvas>();
  root.AddComponent<platform::UiRect>();
  platform::SceneObject& panel = root.CreateChild("Panel");
  auto& panelRect = panel.AddComponent<platform::UiRect>();
  // The small, off-centre panel makes sure that a cover merely stretched to its parent would fail
  // the checks below.
  panelRect.SetSizeDelta({50, 40});
  panelRect.SetAnchoredPosition({100, -200});
  platform::SceneObject& cover = panel.CreateChild("Cover");
  auto& rect = cover.AddComponent<platform::UiRect>();
  cover.AddComponent<framework::menus::FullScreenUi>();
  Step();
  const platform::Rect screen = rect.ScreenRect();
  EXPECT_NEAR(screen.x, 0, 0.5f);
  EXPECT_NEAR(screen.y, 0, 0.5f);
  EXPECT_NEAR(screen.width, kScreen.x, 0.5f);
  EXPECT_NEAR(screen.height, kScreen.y, 0.5f);
  panelRect.SetAnchoredPosition({-60, 30});
  Step();
  EXPECT_NEAR(rect.ScreenRect().x, 0, 0.5f) << "it follows when its parent moves";
}

}  // namespace
}  // namespace menutest
