/*
 * Builds the menus, the manager and the input that menu tests run against, so that a test spells
 * out only what it varies. SetUp registers a builder per template name, MakeManager puts such
 * names on a manager, and Get asks that manager for the menu of a type and connects it to the
 * journal of the fixture. TouchFixture adds a button under the menus and counts the clicks that
 * get through to it.
 */
#pragma once
// A menu manager with test menus made from object templates: each menu has an overlay canvas
// and a 400 x 300 panel (its Body) with an alpha group; a test menu counts its phase calls.

#include <memory>
#include <string>
#include <vector>

#include "framework/menus/Body.h"
#include "framework/menus/Fade.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/input/Input.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace menutest {

using framework::menus::EMenuInstanceMode;
using framework::menus::Menu;
using framework::menus::MenuManager;

// Phase calls of a menu, in order: "ShowStart", "ShowEnd", "HideStart", "HideEnd".
class CountingMenu : public Menu {
public:
  // Not owned. It stays null until MenuFixture::Get sets it, and Note then records nothing.
  std::vector<std::string>* journal = nullptr;

protected:
  void OnShowStart() override { Note("ShowStart"); }
  void OnShowEnd() override { Note("ShowEnd"); }
  void OnHideStart() override { Note("HideStart"); }
  void OnHideEnd() override { Note("HideEnd"); }

private:
  // Entries carry the ID, as in "MenuAlpha.ShowStart", so several menus can share one journal and
  // their relative order stays readable.
  void Note(const char* what) {
    if (journal) journal->push_back(ID() + "." + what);
  }
};

// The subclasses are empty because only the type matters: a menu's ID follows its class, not its
// object or template name, so each class is a separate menu to the manager.
class MenuAlpha : public CountingMenu {};
class MenuBeta : public CountingMenu {};
class MenuGamma : public CountingMenu {};
class MenuTransient : public CountingMenu {};
class MenuManaged : public CountingMenu {};
class MenuPlaced : public CountingMenu {};
class MenuNoTemplate : public CountingMenu {};

// With one canvas unit per pixel, a centred panel covers x 70 to 470 and y 330 to 630 of this
// screen; a point such as (30, 30) lies outside it.
constexpr platform::Vec2 kScreen{540, 960};
constexpr platform::Vec2 kPanelSize{400, 300};

// Builds a menu under `root`: canvas, panel with Body and alpha group.
template <class T>
T& BuildMenu(platform::SceneObject& root, EMenuInstanceMode mode) {
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::Overlay);
  // Above the -10 of the button in TouchFixture and below the blocker's 999999.
  canvas.SetSortingOrder(10);
  // Keeps canvas units equal to pixels, so panel sizes can be compared with screen points.
  root.AddComponent<platform::CanvasScaler>().SetUiScaleMode(platform::CanvasScaler::ScaleMode::ConstantPixelSize);
  root.AddComponent<platform::UiRect>();
  platform::SceneObject& panel = root.CreateChild("Panel");
  auto& rect = panel.AddComponent<platform::UiRect>();
  rect.SetSizeDelta(kPanelSize);
  auto& image = panel.AddComponent<platform::Image>();
  image.SetColor({0.9f, 0.5f, 0.1f, 1});
  auto& group = panel.AddComponent<platform::AlphaGroup>();
  auto& body = panel.AddComponent<framework::menus::Body>();
  body.uiRect = &rect;
  body.alphaGroup = &group;
  T& menu = root.AddComponent<T>();
  menu.basics.InstanceMode = mode;
  menu.basics.Body = &body;
  // Returned so that a caller can still adjust the menu, for example its tags or ShowAtStart,
  // before an inactive manager starts.
  return menu;
}

template <class T>
void RegisterMenuTemplate(const std::string& name, EMenuInstanceMode mode) {
  // The mode is captured by value because the builder is kept and runs after this function has
  // returned.
  platform::ObjectTemplates::Register(name, [mode](platform::SceneObject& root) { BuildMenu<T>(root, mode); });
}

// The duration is in seconds. A fade in goes from 0 to 1, a fade out from 1 to 0.
inline std::shared_ptr<framework::menus::Fade> MakeFade(float duration, float from, float to) {
  auto fade = std::make_shared<framework::menus::Fade>();
  fade->_duration = duration;
  fade->_fromAlpha = from;
  fade->_toAlpha = to;
  return fade;
}

class MenuFixture : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Input::SetScreenSize(kScreen);
    // MenuPlaced and MenuNoTemplate are left out on purpose: one is built directly under a
    // manager, the other needs a failing lookup.
    RegisterMenuTemplate<MenuAlpha>("MenuAlpha", EMenuInstanceMode::Managed);
    RegisterMenuTemplate<MenuBeta>("MenuBeta", EMenuInstanceMode::Managed);
    RegisterMenuTemplate<MenuGamma>("MenuGamma", EMenuInstanceMode::Managed);
    RegisterMenuTemplate<MenuTransient>("MenuTransient", EMenuInstanceMode::Transient);
    RegisterMenuTemplate<MenuManaged>("MenuManaged", EMenuInstanceMode::Managed);
  }

  // A manager listing the given templates, with `configure` run before it starts (to add
  // placed menus, tags, default transitions).
  template <class Configure>
  MenuManager& MakeManager(std::vector<std::string> templates, Configure configure) {
    platform::SceneObject& object = Create("MenuManager");
    // Inactive while it is filled, so the manager does not start before its template list and the
    // changes made by `configure` are in place.
    object.SetActive(false);
    auto& manager = object.AddComponent<MenuManager>();
    for (std::string& name : templates) manager._menusTemplates.push_back({std::move(name)});
    configure(manager);
    object.SetActive(true);
    return manager;
  }
  // The defaults are names registered in SetUp. Passing {} gives an empty list, not these
  // defaults.
  MenuManager& MakeManager(std::vector<std::string> templates = {"MenuAlpha", "MenuBeta", "MenuGamma",
                                                                 "MenuTransient", "MenuManaged"}) {
    return MakeManager(std::move(templates), [](MenuManager&) {});
  }

  // Needs a T that the manager already holds or can create from a listed template. A second call
  // returns the same managed menu; phases that ran before the first call are not in the journal.
  template <class T>
  T& Get(MenuManager& manager) {
    T* menu = manager.CreateManagedMenu<T>();
    EXPECT_NE(menu, nullptr);
    menu->journal = &journal;
    return *menu;
  }

  static float Alpha(Menu& menu) { return menu.basics.Body->AlphaGroup()->Alpha(); }

  std::vector<std::string> journal;
};

}  // namespace menutest

namespace menutest {

// A full-screen button on its own canvas below every menu, and taps at screen points.
class TouchFixture : public MenuFixture {
protected:
  platform::Button& MakeButtonBehind() {
    platform::SceneObject& root = Create("Behind");
    // Lower than the 10 of the menus, so whatever they or the blocker put at a point is hit first.
    root.AddComponent<platform::Canvas>().SetSortingOrder(-10);
    root.AddComponent<platform::UiRect>();
    platform::SceneObject& object = root.CreateChild("Button");
    object.AddComponent<platform::UiRect>().StretchToParent();
    object.AddComponent<platform::Image>();
    auto& button = object.AddComponent<platform::Button>();
    button.onClick.AddListener([this] { ++clicks; });
    return button;
  }
  // Press and release get a frame each, so the UI sees both. A tap therefore also moves running
  // transitions on by two frames.
  void Tap(platform::Vec2 point) {
    platform::Input::InjectDown(0, point);
    Step();
    platform::Input::InjectUp(0);
    Step();
  }

  // A running total that Tap does not reset, so tests compare it with the sum of all clicks so
  // far.
  int clicks = 0;
};

}  // namespace menutest
