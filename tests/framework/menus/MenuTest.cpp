/*
 * Drives menus through shows and hides and checks the state, the phase journal, the callbacks and
 * the manager's block count after the calls. The fixture gives the manager 0.2 s fades as default
 * transitions, so a plain Show or Hide leaves a menu between states until the test steps time
 * forward. The journal is shared by the menus of a test, so it is cleared just before the call
 * whose phases are to be read.
 */
#include "framework/menus/Menu.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace menutest {
namespace {

using States = Menu::States;

class MenuTest : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    manager = &MakeManager();
    // The step lengths in the tests rely on these 0.2 s: stepping 0.1 s lands inside a transition,
    // 0.25 s or 0.3 s past its end.
    manager->_defaultTransitionIn = MakeFade(0.2f, 0, 1);
    manager->_defaultTransitionOut = MakeFade(0.2f, 1, 0);
  }

  // Brings the menu into `state` (NotInit: a fresh menu the manager never registered).
  Menu& Prepare(States state) {
    if (state == States::NotInit) {
      auto& menu = BuildMenu<MenuGamma>(Create("Unregistered"), EMenuInstanceMode::Managed);
      // This menu is built directly and not fetched through the manager, so the journal is
      // attached by hand; its phases are read back through the same Journal() as those of the
      // managed menu.
      menu.journal = &journal;
      journal.clear();
      return menu;
    }
    Menu& menu = Get<MenuAlpha>(*manager);
    // A transition state is entered from its opposite end: Hide from Shown, Show from Hidden. The
    // immediate call also overrides whatever state an earlier table row left behind.
    if (state == States::Shown || state == States::Hide) menu.ShowImmediately();
    else menu.HideImmediately();
    if (state == States::Hide) menu.Hide();
    if (state == States::Show) menu.Show();
    // Reaching the wanted state logs phases of its own; they are dropped so that the caller reads
    // just those of its own call.
    journal.clear();
    return menu;
  }

  // Joins the phase names without their menu: "MenuAlpha.ShowStart" and "MenuAlpha.ShowEnd" give
  // "ShowStart ShowEnd ". The space after the last name is why the phases in the table end with
  // one. An entry without a dot is kept whole, because find returns npos and npos + 1 wraps to 0.
  std::string Journal() const {
    std::string out;
    for (const std::string& entry : journal) out += entry.substr(entry.find('.') + 1) + " ";
    return out;
  }

  MenuManager* manager = nullptr;
};

enum class Op { Show, ShowCallback, ShowImmediately, Hide, HideCallback, HideImmediately };

const char* Name(Op op) {
  switch (op) {
    case Op::Show: return "Show()";
    case Op::ShowCallback: return "Show(callback, ...)";
    case Op::ShowImmediately: return "ShowImmediately";
    case Op::Hide: return "Hide()";
    case Op::HideCallback: return "Hide(callback, ...)";
    case Op::HideImmediately: return "HideImmediately";
  }
  return "";
}

// Makes one call per row, checks the menu right after it and again 0.3 s later, when the 0.2 s
// fades are over. From Hidden, Show with a callback is in state Show with 0 runs at first, then
// Shown with 1 run.
TEST_F(MenuTest, ShowAndHideAgainstEachState) {
  struct Case {
    States from;
    Op op;
    States now;
    int callbackNow;       // runs of the callback right after the call
    const char* phases;    // phase operations right after the call
    States settled;        // after the transitions have ended
    // A total since the call, not an addition: 1 now and 1 settled means that the callback ran at
    // once and did not run again.
    int callbackSettled;
  };
  // Rules behind the rows: a Show or Hide towards the end the menu is already moving to changes
  // nothing and its callback is dropped (0 and 0). If the menu already rests at that end, the
  // callback runs at once without phases. The immediate calls run both phases even when the menu
  // is already there. A Hide from NotInit plays a real hide, unlike one from Hidden.
  const Case cases[] = {
      {States::Hidden, Op::Show, States::Show, 0, "ShowStart ", States::Shown, 0},
      {States::Hidden, Op::ShowCallback, States::Show, 0, "ShowStart ", States::Shown, 1},
      {States::Hidden, Op::ShowImmediately, States::Shown, 1, "ShowStart ShowEnd ", States::Shown, 1},
      {States::Hidden, Op::Hide, States::Hidden, 0, "", States::Hidden, 0},
      {States::Hidden, Op::HideCallback, States::Hidden, 1, "", States::Hidden, 1},
      {States::Hidden, Op::HideImmediately, States::Hidden, 1, "HideStart HideEnd ", States::Hidden, 1},
      {States::Hide, Op::Show, States::Show, 0, "ShowStart ", States::Shown, 0},
      {States::Hide, Op::ShowCallback, States::Show, 0, "ShowStart ", States::Shown, 1},
      {States::Hide, Op::ShowImmediately, States::Shown, 1, "ShowStart ShowEnd ", States::Shown, 1},
      {States::Hide, Op::Hide, States::Hide, 0, "", States::Hidden, 0},
      {States::Hide, Op::HideCallback, States::Hide, 0, "", States::Hidden, 0},
      {States::Hide, Op::HideImmediately, States::Hidden, 1, "HideStart HideEnd ", States::Hidden, 1},
      {States::Shown, Op::Show, States::Shown, 0, "", States::Shown, 0},
      {States::Shown, Op::ShowCallback, States::Shown, 1, "", States::Shown, 1},
      {States::Shown, Op::ShowImmediately, States::Shown, 1, "ShowStart ShowEnd ", States::Shown, 1},
      {States::Shown, Op::Hide, States::Hide, 0, "HideStart ", States::Hidden, 0},
      {States::Shown, Op::HideCallback, States::Hide, 0, "HideStart ", States::Hidden, 1},
      {States::Shown, Op::HideImmediately, States::Hidden, 1, "HideStart HideEnd ", States::Hidden, 1},
      {States::Show, Op::Show, States::Show, 0, "", States::Shown, 0},
      {States::Show, Op::ShowCallback, States::Show, 0, "", States::Shown, 0},
      {States::Show, Op::ShowImmediately, States::Shown, 1, "ShowStart ShowEnd ", States::Shown, 1},
      {States::Show, Op::Hide, States::Hide, 0, "HideStart ", States::Hidden, 0},
      {States::Show, Op::HideCallback, States::Hide, 0, "HideStart ", States::Hidden, 1},
      {States::Show, Op::HideImmediately, States::Hidden, 1, "HideStart HideEnd ", States::Hidden, 1},
      {States::NotInit, Op::Show, States::Show, 0, "ShowStart ", States::Shown, 0},
      {States::NotInit, Op::Hide, States::Hide, 0, "HideStart ", States::Hidden, 0},
      {States::NotInit, Op::HideCallback, States::Hide, 0, "HideStart ", States::Hidden, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.op)) + " from state " + std::to_string(static_cast<int>(c.from)));
    Menu& menu = Prepare(c.from);
    int calls = 0;
    // The callback refers to this row's counter, so the transition has to end before the row does;
    // the 0.3 s step below sees to that.
    auto callback = [&calls] { ++calls; };
    switch (c.op) {
      case Op::Show: menu.Show(); break;
      // The second argument is false so that other shown menus stay open;
      // CloseShownMenusHidesTheOthersFirst passes true.
      case Op::ShowCallback: menu.Show(callback, false, nullptr, true); break;
      case Op::ShowImmediately: menu.ShowImmediately(callback); break;
      case Op::Hide: menu.Hide(); break;
      case Op::HideCallback: menu.Hide(callback, nullptr, true); break;
      case Op::HideImmediately: menu.HideImmediately(callback); break;
    }
    EXPECT_EQ(menu.State(), c.now);
    EXPECT_EQ(calls, c.callbackNow);
    EXPECT_EQ(Journal(), c.phases);
    // The manager is blocked exactly while a transition runs, so an immediate call that cuts one
    // short must also give its level back.
    EXPECT_EQ(manager->IsBlocked(), c.now == States::Show || c.now == States::Hide);
    StepSeconds(0.3);
    EXPECT_EQ(menu.State(), c.settled);
    EXPECT_EQ(calls, c.callbackSettled);
    // A settled menu keeps its object active only when it is shown; a hidden one is switched off.
    EXPECT_EQ(menu.sceneObject().ActiveSelf(), c.settled == States::Shown);
    EXPECT_EQ(manager->BlockCount(), 0);
    // The NotInit rows build a new menu every time, so it is removed here before the next row
    // starts.
    if (c.from == States::NotInit) platform::Destroy(&menu.sceneObject());
  }
}

// A running transition that blocks holds one level, and the blocker object is active as long as
// the count is above zero. Both are compared as a pair so that they cannot drift apart unnoticed.
TEST_F(MenuTest, TheBlockCountFollowsTheTransitionsThatAreRunning) {
  Menu& a = Get<MenuAlpha>(*manager);
  Menu& b = Get<MenuBeta>(*manager);
  auto blocked = [this] { return std::make_pair(manager->BlockCount(), manager->Blocker()->ActiveSelf()); };
  using P = std::pair<int, bool>;

  a.Show();
  EXPECT_EQ(blocked(), P(1, true));
  // Timeline: a runs from 0 to 0.2 s and b from 0.1 to 0.3 s. The checks fall at 0.1 s (both
  // running), 0.25 s (b alone) and 0.35 s (none).
  StepSeconds(0.1);
  b.Show();
  EXPECT_EQ(blocked(), P(2, true));
  StepSeconds(0.15);  // a has ended, b has not
  EXPECT_EQ(a.State(), States::Shown);
  EXPECT_EQ(blocked(), P(1, true));
  StepSeconds(0.1);
  EXPECT_EQ(blocked(), P(0, false));

  // The hide of a menu whose show has ended blocks for its whole run.
  a.Hide();
  EXPECT_EQ(blocked(), P(1, true));
  StepSeconds(0.1);
  EXPECT_EQ(blocked(), P(1, true));
  StepSeconds(0.15);
  EXPECT_EQ(blocked(), P(0, false));

  // A hide that replaces a running show keeps one level; the show's end never runs.
  a.Show();
  StepSeconds(0.1);
  // Clearing after the show has started removes its ShowStart, so a ShowEnd that still ran would
  // stand out in the journal below.
  journal.clear();
  a.Hide();
  EXPECT_EQ(blocked(), P(1, true));
  StepSeconds(0.3);
  EXPECT_EQ(blocked(), P(0, false));
  EXPECT_EQ(a.State(), States::Hidden);
  EXPECT_EQ(journal, (std::vector<std::string>{"MenuAlpha.HideStart", "MenuAlpha.HideEnd"}));

  // Hidden at once mid-show: the level is released and the show does not come back.
  a.Show();
  a.HideImmediately();
  EXPECT_EQ(blocked(), P(0, false));
  // Longer than the cancelled show would have taken, so a show that was still running would have
  // reached Shown by now.
  StepSeconds(0.3);
  EXPECT_EQ(a.State(), States::Hidden);
  EXPECT_FALSE(a.sceneObject().ActiveSelf());

  // Without autoBlock nothing is taken.
  a.Show(false);
  EXPECT_EQ(blocked(), P(0, false));
  StepSeconds(0.3);
  EXPECT_EQ(a.State(), States::Shown);

  // A forced unblock mid-transition: the end does not push the count below zero.
  b.Hide();
  a.Hide();
  EXPECT_EQ(blocked(), P(2, true));
  // Drops both levels at once, from 2 to 0, while the two hides still have their ends to run.
  manager->Unblock(true);
  EXPECT_EQ(blocked(), P(0, false));
  StepSeconds(0.3);
  EXPECT_EQ(blocked(), P(0, false));
}

// A callable given to Show as its sole argument is kept for the next hide and not run when the
// show ends. It fires ahead of HideStart and is then used up: the second hide, after a Show
// without arguments, logs its phases alone.
TEST_F(MenuTest, TheOneShotHideCallbackRunsOnceBeforeTheHideStarts) {
  Menu& a = Get<MenuAlpha>(*manager);
  a.Show([this] { journal.push_back("onHide"); });
  StepSeconds(0.3);
  journal.clear();
  a.Hide();
  EXPECT_EQ(journal, (std::vector<std::string>{"onHide", "MenuAlpha.HideStart"}));
  StepSeconds(0.3);
  a.Show();
  StepSeconds(0.3);
  journal.clear();
  a.HideImmediately();
  EXPECT_EQ(journal, (std::vector<std::string>{"MenuAlpha.HideStart", "MenuAlpha.HideEnd"}));
  // A lambda without captures converts to a function pointer, and a pointer converts to bool, so
  // this argument could also be taken for the flag in Show(false).
  a.Show([] {});  // a plain function is a hide callback, not a block flag
  EXPECT_EQ(a.State(), States::Show);
}

// Fixes the order at the end of a transient menu's hide: the OnHideEnd event, then the caller's
// callback with the menu still alive, then its destruction and removal from the manager's list.
TEST_F(MenuTest, ATransientMenuFinishesItsHideBeforeItIsDestroyed) {
  Menu& menu = Get<MenuTransient>(*manager);
  // The reference turns false once the menu is destroyed, which lets the callback and the final
  // check test for life without touching a dead object.
  platform::Ref<Menu> ref(&menu);
  std::vector<std::string> order;
  menu.events.OnHideEnd.AddListener([&] { order.push_back("event"); });
  menu.ShowImmediately();
  menu.Hide([&] { order.push_back(ref ? "callback, alive" : "callback, gone"); }, nullptr, true);
  StepSeconds(0.3);
  EXPECT_EQ(order, (std::vector<std::string>{"event", "callback, alive"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(manager->Menus().contains("MenuTransient"));
}

// The hide of a and the show of b run side by side, not one after the other: both settle within
// 0.3 s, while two 0.2 s fades in a row would need 0.4 s.
TEST_F(MenuTest, CloseShownMenusHidesTheOthersFirst) {
  Menu& a = Get<MenuAlpha>(*manager);
  Menu& b = Get<MenuBeta>(*manager);
  a.ShowImmediately();
  int shown = 0;
  b.Show([&] { ++shown; }, true, nullptr, true);
  EXPECT_EQ(a.State(), States::Hide);
  EXPECT_EQ(b.State(), States::Show);
  StepSeconds(0.3);
  EXPECT_EQ(a.State(), States::Hidden);
  EXPECT_EQ(b.State(), States::Shown);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(manager->BlockCount(), 0);
}

}  // namespace
}  // namespace menutest
