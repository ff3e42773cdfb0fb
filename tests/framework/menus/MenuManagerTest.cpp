/*
 * Checks MenuManager from the outside: how menus are created, refused, looked up, tagged, queued,
 * hidden and unloaded, and how the blocker, the animation service and the UI camera follow it.
 * Each test builds a manager through the fixture, drives menus through it and reads states,
 * counters and the log. Destroyed objects are followed through Ref handles, which turn false, and
 * a frame is stepped before such a check because destruction is not complete until then.
 * Transitions run only where a test sets a fade, so elsewhere Show and Hide finish within the
 * call.
 */
#include "framework/menus/MenuManager.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "framework/menus/AnimationService.h"
#include "framework/menus/MenuVisibility.h"
#include "platform/ui/UiEventSystem.h"
#include "framework/menus/ScreenSpaceCamera.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace menutest {
namespace {

using platform::LogType;
using framework::menus::AnimationService;

class MenuManagerTest : public MenuFixture {};

TEST_F(MenuManagerTest, MenusAreCreatedFromTheirTemplatesByIdOnce) {
  MenuManager& manager = MakeManager();
  EXPECT_TRUE(log().Contains("MenuManager uses menus : MenuAlpha, MenuBeta, MenuGamma, MenuTransient, MenuManaged"));
  EXPECT_TRUE(log().Contains("Registered Menu prefabs : None"));
  // Listing templates creates no menus; the first request does.
  EXPECT_TRUE(manager.MenusAsList().empty());

  // Creation by name. The lookups below, by name and by type, must all lead back to this one
  // instance.
  Menu* alpha = manager.LoadMenu("MenuAlpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->ID(), "MenuAlpha");
  EXPECT_EQ(alpha->sceneObject().Name(), "MenuAlpha");
  EXPECT_EQ(alpha->sceneObject().Parent(), &manager.sceneObject());
  EXPECT_EQ(alpha->State(), Menu::States::Hidden);
  // The object of a hidden menu is inactive, not just invisible.
  EXPECT_FALSE(alpha->sceneObject().ActiveSelf());
  EXPECT_EQ(manager.GetMenu("MenuAlpha"), alpha);
  EXPECT_EQ(manager.GetMenu<MenuAlpha>(), alpha);
  // Asking to create a managed menu again is no error: the existing one comes back and the log
  // says so.
  EXPECT_EQ(manager.CreateManagedMenu<MenuAlpha>(), alpha);
  EXPECT_TRUE(log().Contains("Did not create MenuAlpha as it was already instantiated!"));
  EXPECT_EQ(manager.MenusAsList().size(), 1u);
  EXPECT_EQ(manager.Menus().size(), 1u);
  ExpectNoErrors();
}

TEST_F(MenuManagerTest, AMenuWithoutTemplateIsLoggedAndNone) {
  MenuManager& manager = MakeManager({"MenuAlpha"});
  // The two creation paths log different texts, so each is checked with its own message.
  EXPECT_EQ(manager.LoadMenu("MenuNoTemplate"), nullptr);
  EXPECT_TRUE(log().Contains("Unable to find prefab to instantiate MenuNoTemplate!"));
  EXPECT_EQ(manager.CreateManagedMenu<MenuNoTemplate>(), nullptr);
  EXPECT_TRUE(log().Contains("Unable to find prefab for menu MenuNoTemplate!"));
  EXPECT_EQ(manager.GetMenu<MenuNoTemplate>(), nullptr);
  EXPECT_TRUE(manager.MenusAsList().empty());
  Step();
}

TEST_F(MenuManagerTest, PlacedMenusArePersistentOnlyAndAreRegisteredAtStart) {
  // With no templates listed, the only candidates are the two children built here while the
  // manager is still inactive.
  MenuManager& manager = MakeManager({}, [](MenuManager& m) {
    BuildMenu<MenuPlaced>(m.sceneObject().CreateChild("Placed"), EMenuInstanceMode::Persistent).basics.ShowAtStart =
        true;
    // Only persistent menus may be placed, so this one is not registered and its object is gone
    // after the first frame.
    BuildMenu<MenuBeta>(m.sceneObject().CreateChild("NotAllowed"), EMenuInstanceMode::Transient);
  });
  Step();
  ASSERT_EQ(manager.MenusAsList().size(), 1u);
  Menu* placed = manager.MenusAsList()[0].Get();
  EXPECT_EQ(placed->ID(), "MenuPlaced");
  // ShowAtStart was set before the manager started, and without a transition one frame is enough
  // to reach Shown.
  EXPECT_EQ(placed->State(), Menu::States::Shown);
  EXPECT_EQ(manager.sceneObject().Find("NotAllowed"), nullptr);
  // A persistent menu is returned silently and never unloaded.
  log().Clear();
  EXPECT_EQ(manager.CreateManagedMenu<MenuPlaced>(), placed);
  EXPECT_FALSE(log().Contains("Did not create"));
  // The call still hides the menu; only the unloading is refused.
  manager.HideThenUnload<MenuPlaced>();
  EXPECT_TRUE(log().Contains("Unable to unload MenuPlaced as it is in persistent mode!"));
  EXPECT_EQ(placed->State(), Menu::States::Hidden);
  // Gives a wrongly requested destruction the frame it needs to show up in the next check.
  Step();
  EXPECT_EQ(manager.GetMenu("MenuPlaced"), placed);
}

TEST_F(MenuManagerTest, ANonPersistentManagerGoesWithTheActiveScene) {
  platform::SceneRegistry::Register(1, "Next", [](platform::Scene&) {});
  for (bool persistent : {true, false}) {
    // The handle turns false when the manager is destroyed, so it can be tested after the scene
    // load without touching a dead object.
    platform::Ref<MenuManager> manager(&MakeManager({}, [persistent](MenuManager& m) { m._persistent = persistent; }));
    engine().scenes().LoadScene("Next");
    Step();
    EXPECT_EQ(static_cast<bool>(manager), persistent);
    // The persistent manager survives its pass and is removed here, so the second pass starts
    // without it.
    if (MenuManager* m = manager.Get()) platform::Destroy(&m->sceneObject());
    Step();
  }
}

TEST_F(MenuManagerTest, DuplicateIdsAreRefusedWithAnError) {
  // A new template name that builds the same menu class, so the clash is in the ID and not in the
  // name.
  platform::ObjectTemplates::Register("AlphaAgain", [](platform::SceneObject& root) {
    BuildMenu<MenuAlpha>(root, EMenuInstanceMode::Managed);
  });
  MenuManager& manager = MakeManager({"MenuAlpha", "AlphaAgain"}, [](MenuManager& m) {
    BuildMenu<MenuPlaced>(m.sceneObject().CreateChild("First"), EMenuInstanceMode::Persistent);
    BuildMenu<MenuPlaced>(m.sceneObject().CreateChild("Second"), EMenuInstanceMode::Persistent);
  });
  EXPECT_TRUE(log().Contains("Menu template AlphaAgain has the ID MenuAlpha of another menu template; it is ignored!"));
  EXPECT_TRUE(log().Contains("Menu MenuPlaced is already registered; the second one is refused!"));
  // The first one wins in both cases: the template MenuAlpha, and the placed object "First".
  EXPECT_EQ(manager.MenusAsList().size(), 1u);
  EXPECT_EQ(manager.GetMenu("MenuPlaced")->sceneObject().Name(), "First");

  // The name counts as registered even though the template was ignored at start for its ID.
  manager.RegisterNewMenuTemplate({"AlphaAgain"});
  EXPECT_TRUE(log().Contains("New menu prefab AlphaAgain is already registered!"));
  platform::ObjectTemplates::Register("BetaAgain", [](platform::SceneObject& root) {
    BuildMenu<MenuBeta>(root, EMenuInstanceMode::Managed);
  });
  manager.RegisterNewMenuTemplate({"MenuAlpha"});
  EXPECT_TRUE(log().Contains("New menu prefab MenuAlpha is already registered!"));
  manager.RegisterNewMenuTemplate({"MenuBeta"});
  EXPECT_TRUE(log().Contains("New menu prefab MenuBeta registered successfully!"));
  manager.RegisterNewMenuTemplate({"MenuBeta"});
  EXPECT_TRUE(log().Contains("New menu prefab MenuBeta is already registered!"));
  // The name is new, so the name check passes and the ID check refuses it: its menu has the ID
  // MenuBeta, which was registered just above.
  manager.RegisterNewMenuTemplate({"BetaAgain"});
  EXPECT_TRUE(log().Contains("New menu template BetaAgain has the ID MenuBeta of another menu template; it is refused!"));
  manager.LogMenuTemplates();
  // This list holds the templates added at run time; those given to the manager before it started
  // are not in it.
  EXPECT_TRUE(log().Contains("Registered Menu prefabs : MenuBeta"));
  ASSERT_NE(manager.CreateManagedMenu<MenuBeta>(), nullptr);
}

TEST_F(MenuManagerTest, InstanceModesDecideWhenAMenuIsDestroyed) {
  MenuManager& manager = MakeManager();
  manager._defaultTransitionOut = MakeFade(0.1f, 1, 0);
  MenuTransient& transient = Get<MenuTransient>(manager);
  // The reference `transient` is invalid once the menu is unloaded, so the check below goes
  // through this handle.
  platform::Ref<Menu> transientRef(&transient);
  bool hidden = false;
  transient.events.OnHideEnd.AddListener([&] { hidden = true; });
  transient.ShowImmediately();
  transient.Hide();
  // 0.2 s covers the 0.1 s fade and the unloading that follows its end.
  StepSeconds(0.2);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(transientRef);
  // The lookup itself creates this instance. It stays loaded, which is why one menu is left at the
  // end of the test.
  EXPECT_EQ(manager.GetMenu("MenuTransient") != nullptr, true);  // a new one from the template

  MenuManaged& managed = Get<MenuManaged>(manager);
  platform::Ref<Menu> managedRef(&managed);
  managed.ShowImmediately();
  managed.Hide();
  StepSeconds(0.2);
  EXPECT_TRUE(managedRef) << "a managed menu outlives its hide";
  // The menu is already hidden here, and it is unloaded all the same.
  manager.HideThenUnload<MenuManaged>();
  Step();
  EXPECT_FALSE(managedRef);
  EXPECT_FALSE(manager.Menus().contains("MenuManaged"));

  // With the instance gone this only logs; unlike GetMenu above, it does not create a new one.
  manager.HideThenUnload<MenuManaged>();
  EXPECT_TRUE(log().Contains("Unable to find menu with type MenuManaged!"));

  platform::Ref<Menu> alpha(&Get<MenuAlpha>(manager));
  platform::Ref<Menu> beta(&Get<MenuBeta>(manager));
  // Takes managed menus only, shown or not; the transient instance is left alone.
  manager.UnloadAllManagedMenus();
  Step();
  EXPECT_FALSE(alpha);
  EXPECT_FALSE(beta);
  EXPECT_EQ(manager.MenusAsList().size(), 1u);  // the fresh transient one
  // Null must be accepted without a crash.
  manager.UnloadMenu(nullptr);
}

TEST_F(MenuManagerTest, ATransientMenuHiddenAtOnceIsUnloadedToo) {
  // No default transition is set, and HideImmediately is used instead of Hide, so this covers
  // unloading without the end of an animation to trigger it.
  MenuManager& manager = MakeManager();
  MenuTransient& transient = Get<MenuTransient>(manager);
  platform::Ref<Menu> transientRef(&transient);
  transient.ShowImmediately();
  Step();
  transient.HideImmediately();
  Step();
  EXPECT_FALSE(transientRef) << "a transient menu hidden without animation stayed loaded";
  EXPECT_FALSE(manager.Menus().contains("MenuTransient"));
  // A managed one, hidden the same way, stays.
  MenuManaged& managed = Get<MenuManaged>(manager);
  platform::Ref<Menu> managedRef(&managed);
  managed.ShowImmediately();
  managed.HideImmediately();
  Step();
  EXPECT_TRUE(managedRef);
}

// The UI animation service lives under the manager: a replaced manager takes it along, and the
// next animation runs on a service under the new one.
TEST_F(MenuManagerTest, TheAnimationServiceGoesWithAReplacedManager) {
  MenuManager& first = MakeManager({});
  // Instance() makes the service on demand and puts it under the current manager.
  AnimationService* service = AnimationService::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->sceneObject().Parent(), &first.sceneObject());
  platform::Ref<AnimationService> firstService(service);

  platform::Ref<MenuManager> firstRef(&first);
  // Starting a second manager removes the first one, and the child service goes with it.
  MenuManager& second = MakeManager({});  // replaces the first one
  Step();
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(firstService) << "the service outlived the manager it was made under";
  // exists() only asks. Instance() would create a new service and hide the fact that the old one
  // is gone.
  EXPECT_FALSE(AnimationService::exists());
  AnimationService* next = AnimationService::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->sceneObject().Parent(), &second.sceneObject());

  // With no manager left, the service is a root object kept across scene loads.
  platform::Destroy(&second.sceneObject());
  Step();
  AnimationService* alone = AnimationService::Instance();
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->sceneObject().Parent(), nullptr);
}

TEST_F(MenuManagerTest, MenusWithTagFollowTheBitsOfTheTagList) {
  MenuManager& manager = MakeManager({}, [](MenuManager& m) {
    // Bit n of a menu's Tags stands for position n in this list: Main is 1, the first Shop 2,
    // Popup 4, the second Shop 8.
    m._menusTags = {"Main", "Shop", "Popup", "Shop"};
    // The pointer argument only carries the menu type and is never dereferenced, hence the null
    // pointers below.
    auto add = [&m](auto* tag, int tags) {
      auto& menu = BuildMenu<std::remove_pointer_t<decltype(tag)>>(m.sceneObject().CreateChild("M"),
                                                                   EMenuInstanceMode::Persistent);
      menu.Tags = tags;
    };
    add(static_cast<MenuAlpha*>(nullptr), 0b001);   // Main
    add(static_cast<MenuBeta*>(nullptr), 0b110);    // Shop, Popup
    add(static_cast<MenuGamma*>(nullptr), -1);      // every tag
    add(static_cast<MenuPlaced*>(nullptr), 0);      // none
    // As plain bits, -4 would include positions 2 and 3, so it would match Popup and the second
    // Shop. Of the negative values used here only -1 selects anything.
    add(static_cast<MenuManaged*>(nullptr), -4);    // negative: none
    add(static_cast<MenuTransient*>(nullptr), 0b1000);  // the second "Shop"
  });
  auto ids = [](const std::vector<Menu*>& menus) {
    std::string out;
    for (Menu* m : menus) out += m->ID() + " ";
    return out;
  };
  // One name selects by its first position; a list collects every position of its names.
  struct Case {
    std::vector<std::string> tags;
    std::string byName, byList;
  };
  for (const Case& c : {Case{{"Main"}, "MenuAlpha MenuGamma ", "MenuAlpha MenuGamma "},
                        Case{{"Shop"}, "MenuBeta MenuGamma ", "MenuBeta MenuGamma MenuTransient "},
                        Case{{"Popup"}, "MenuBeta MenuGamma ", "MenuBeta MenuGamma "},
                        Case{{"Main", "Popup"}, "", "MenuAlpha MenuBeta MenuGamma "},
                        Case{{"Unknown", "Main"}, "", "MenuAlpha MenuGamma "}}) {
    EXPECT_EQ(ids(manager.MenusWithTag(c.tags)), c.byList) << c.tags[0];
    // Lookup by a single name applies only to cases with one tag, so byName stays empty in the
    // others.
    if (c.tags.size() == 1) {
      EXPECT_EQ(ids(manager.MenusWithTag(c.tags[0])), c.byName) << c.tags[0];
    }
  }
  // Tag names are case sensitive.
  EXPECT_TRUE(manager.MenusWithTag("main").empty());
  EXPECT_TRUE(log().Contains("Unable to find main tag!"));
  // None of the names is known, so the message joins them all.
  EXPECT_TRUE(manager.MenusWithTag(std::vector<std::string>{"A", "B"}).empty());
  EXPECT_TRUE(log().Contains("Unable to find A, B tags!"));
  // The repeated "Shop" is kept; dropping it would shift the bits of the positions after it.
  EXPECT_EQ(manager.MenusTags().size(), 4u);
}

TEST_F(MenuManagerTest, WithoutDesignerTagsEveryTagIsUnknownAndTheDefaultListIsOffered) {
  MenuManager& manager = MakeManager();
  // "Default" is offered as a list to choose from, but a search for it fails as for any unknown
  // tag.
  EXPECT_EQ(manager.MenusTags(), std::vector<std::string>{"Default"});
  EXPECT_TRUE(manager.MenusWithTag("Default").empty());
  EXPECT_TRUE(log().Contains("Unable to find Default tag!"));
}

TEST_F(MenuManagerTest, TheQueueShowsEachMenuWhenThePreviousStartsToHide) {
  MenuManager& manager = MakeManager();
  Menu& a = Get<MenuAlpha>(manager);
  Menu& b = Get<MenuBeta>(manager);
  Menu& c = Get<MenuGamma>(manager);
  // Menus can be queued by type or by pointer, and both kinds mix in one queue.
  manager.AddInSequence<MenuAlpha>();
  manager.AddInSequence(&b);
  manager.AddInSequence<MenuGamma>();
  manager.PlayMenusSequence();
  EXPECT_EQ(a.State(), Menu::States::Shown);
  EXPECT_EQ(b.State(), Menu::States::Hidden);
  // Playing takes the shown menu out of the queue, so the length counts only those still waiting.
  EXPECT_EQ(manager.SequenceLength(), 2u);
  // The start of a hide triggers the next menu: hiding MenuAlpha shows MenuBeta, and hiding that
  // one shows MenuGamma and leaves the queue empty.
  a.Hide();
  EXPECT_EQ(b.State(), Menu::States::Shown);
  EXPECT_EQ(c.State(), Menu::States::Hidden);
  b.Hide();
  EXPECT_EQ(c.State(), Menu::States::Shown);
  EXPECT_EQ(manager.SequenceLength(), 0u);
  c.Hide();
  // Showing the first menu again by hand must not revive the follow-up it had in the finished
  // sequence.
  a.Show();
  a.Hide();
  EXPECT_EQ(b.State(), Menu::States::Hidden) << "the last one has no follow-up";

  // A queued menu already shown ignores the call and the queue stops there.
  a.ShowImmediately();
  manager.ClearMenusSequence();
  manager.AddInSequence(&a);
  manager.AddInSequence(&b);
  // MenuAlpha leaves the queue here although it is already shown. Its later hide does not bring up
  // MenuBeta, which stays as the one entry left.
  manager.PlayMenusSequence();
  a.Hide();
  EXPECT_EQ(b.State(), Menu::States::Hidden);
  EXPECT_EQ(manager.SequenceLength(), 1u);
}

TEST_F(MenuManagerTest, UnblockTable) {
  MenuManager& manager = MakeManager();
  struct Case {
    int blocks;
    bool force;
    int after;
    bool blockerActive;
  };
  // Blocks are counted: three blocks and one plain unblock leave 2, while a forced unblock goes
  // straight to 0. The last case shows that the count does not fall below 0.
  for (const Case& c : {Case{3, false, 2, true}, Case{3, true, 0, false}, Case{1, false, 0, false},
                        Case{0, false, 0, false}}) {
    for (int i = 0; i < c.blocks; ++i) manager.Block();
    manager.Unblock(c.force);
    EXPECT_EQ(manager.BlockCount(), c.after) << c.blocks << (c.force ? " forced" : "");
    EXPECT_EQ(manager.Blocker()->ActiveSelf(), c.blockerActive) << c.blocks;
    EXPECT_EQ(manager.IsBlocked(), c.after > 0);
    // Clears what a case leaves behind, such as the 2 of the first one, so that the next starts
    // from 0.
    manager.Unblock(true);
  }
  const auto* canvas = manager.Blocker()->GetComponent<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Far above the 10 of the test menus, so the blocker lies over them.
  EXPECT_EQ(canvas->SortingOrder(), 999999);
  EXPECT_EQ(manager.Blocker()->Name(), "Blocker");
}

TEST_F(MenuManagerTest, InvisibleModeReachesTheMenusInTheInvisibleList) {
  MenuManager& manager = MakeManager();
  Menu& a = Get<MenuAlpha>(manager);
  Menu& b = Get<MenuBeta>(manager);
  // The component with its flag is what puts a menu in the list; MenuBeta has none yet.
  a.sceneObject().AddComponent<framework::menus::MenuVisibility>().InInvisibleList = true;
  // A separate group on the root, so the check does not depend on the alpha of the panel's own
  // group.
  auto& group = a.sceneObject().AddComponent<platform::AlphaGroup>();
  a.basics.OverrideAlphaGroup = &group;
  manager.SetInvisibleMode(true);
  EXPECT_TRUE(a.InvisibleMode());
  EXPECT_EQ(group.Alpha(), 0);
  EXPECT_FALSE(b.InvisibleMode());
  // The same value again does nothing, even for a menu that joined the list since.
  b.sceneObject().AddComponent<framework::menus::MenuVisibility>().InInvisibleList = true;
  // Only a change of the mode is passed on to the menus. One that joins the list while the mode is
  // on is not reached by repeating the call.
  manager.SetInvisibleMode(true);
  EXPECT_FALSE(b.InvisibleMode());
  manager.SetInvisibleMode(false);
  EXPECT_EQ(group.Alpha(), 1);
  EXPECT_FALSE(a.InvisibleMode());
}

TEST_F(MenuManagerTest, HideAllMenusRunsItsCallbackOnceAfterTheLast) {
  MenuManager& manager = MakeManager();
  manager._defaultTransitionOut = MakeFade(0.1f, 1, 0);
  Menu& a = Get<MenuAlpha>(manager);
  Menu& b = Get<MenuBeta>(manager);
  // Created but never shown. It has nothing to hide, yet it counts among the three hidden menus
  // below.
  Get<MenuGamma>(manager);
  a.ShowImmediately();
  b.ShowImmediately();
  int done = 0;
  manager.HideAllMenus([&] { ++done; });
  // Hide is the state while the fade out runs; Hidden comes after it.
  EXPECT_EQ(a.State(), Menu::States::Hide);
  // 0.05 s is halfway through the 0.1 s fade, so the callback must still wait. The next step takes
  // the total to 0.15 s, past the end.
  StepSeconds(0.05);
  EXPECT_EQ(done, 0);
  StepSeconds(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(manager.DisplayedMenus().size(), 0u);
  EXPECT_EQ(manager.HiddenOrAlmostMenus().size(), 3u);
  manager.HideAllMenus([&] { ++done; });
  EXPECT_EQ(done, 1) << "with nothing shown the callback does not run";
  // The blocks taken for the transitions are all released again.
  EXPECT_EQ(manager.BlockCount(), 0);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

class MenuBlockerTest : public TouchFixture {};

TEST_F(MenuBlockerTest, TouchesDuringATransitionReachNothingBehindTheBlocker) {
  MakeButtonBehind();
  MenuManager& manager = MakeManager();
  // Long enough for a tap, which takes two frames, to fall inside the transition.
  manager._defaultTransitionIn = MakeFade(0.3f, 0, 1);
  manager._defaultTransitionOut = MakeFade(0.3f, 1, 0);
  Menu& menu = Get<MenuAlpha>(manager);
  // Outside the menu's panel, which is centred on the 540 x 960 screen.
  const platform::Vec2 corner{30, 30};
  Tap(corner);
  // Control case: with no transition running, the button can be reached at this point. Without it,
  // the blocked taps below would prove nothing.
  EXPECT_EQ(clicks, 1);
  menu.Show();
  Tap(corner);
  EXPECT_EQ(clicks, 1) << "showing";
  // The touch lands on the blocker's first child, so it is the blocker and not the menu that stops
  // it.
  EXPECT_EQ(platform::UiEventSystem::ElementAt(corner), manager.Blocker()->GetChild(0));
  // Together with the two frames of the tap, this takes the fade past its 0.3 s.
  StepSeconds(0.3);
  Tap(corner);
  // The point is outside the panel, so a fully shown menu lets the tap through again.
  EXPECT_EQ(clicks, 2) << "shown";
  menu.Hide();
  Tap(corner);
  EXPECT_EQ(clicks, 2) << "hiding";
  StepSeconds(0.3);
  Tap(corner);
  EXPECT_EQ(clicks, 3) << "hidden";
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// A type of its own, so its ID does not clash with the menus registered in SetUp.
class MenuOnCamera : public CountingMenu {};

TEST_F(MenuManagerTest, CameraMenusAreShownThroughTheScreenSpaceCameraWhileTheyShow) {
  platform::ObjectTemplates::Register("UiCamera", [](platform::SceneObject& root) {
    root.AddComponent<platform::Camera>();
    root.AddComponent<framework::menus::ScreenSpaceCamera>();
  });
  platform::ObjectTemplates::Register("MenuOnCamera", [](platform::SceneObject& root) {
    BuildMenu<MenuOnCamera>(root, EMenuInstanceMode::Managed);
    // BuildMenu sets Overlay mode; the camera mode has to be set after it.
    root.GetComponent<platform::Canvas>()->SetRenderMode(platform::CanvasRenderMode::Camera);
  });
  // Without UseScreenSpaceCamera the manager makes no UI camera, even with a camera menu in its
  // list.
  MenuManager& off = MakeManager({"MenuOnCamera"});
  EXPECT_EQ(off.ScreenSpaceCamera(), nullptr);
  platform::Destroy(&off.sceneObject());
  Step();

  // The switch and the camera template must be set before the manager starts, hence the configure
  // callback.
  MenuManager& manager = MakeManager({"MenuOnCamera", "MenuAlpha"}, [](MenuManager& m) {
    m.UseScreenSpaceCamera = true;
    m._screenSpaceCameraTemplate = {"UiCamera"};
  });
  Menu& menu = Get<MenuOnCamera>(manager);
  framework::menus::ScreenSpaceCamera* ui = manager.ScreenSpaceCamera();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->sceneObject().Name(), "UiCamera");
  EXPECT_EQ(menu.GetComponent<platform::Canvas>()->WorldCamera(), ui->GetCamera());
  // The camera stays off until a camera menu is shown, and goes off again when that menu hides.
  EXPECT_FALSE(ui->GetCamera()->Enabled());
  menu.ShowImmediately();
  EXPECT_TRUE(manager.ScreenSpaceIsActive());
  EXPECT_TRUE(ui->GetCamera()->Enabled());
  Get<MenuAlpha>(manager).ShowImmediately();  // an overlay menu does not count
  menu.HideImmediately();
  // MenuAlpha is still shown at this point, but as an overlay menu it does not keep the camera on.
  EXPECT_FALSE(manager.ScreenSpaceIsActive());
  EXPECT_FALSE(ui->GetCamera()->Enabled());

  // A newer UI camera replaces the older one.
  platform::Ref<framework::menus::ScreenSpaceCamera> older(ui);
  // Instantiated directly and not through the manager: a new camera component is enough to push
  // out the older one.
  platform::ObjectTemplates::Instantiate("UiCamera");
  Step();
  EXPECT_FALSE(older);
  EXPECT_NE(framework::menus::ScreenSpaceCamera::Instance(), nullptr);
}

}  // namespace
}  // namespace menutest
