/*
 * Drives a menu's show and hide. Each starts with a begin step that sets the state and raises the
 * start events, plays a transition, and finishes in an end step that the transition's callback
 * calls. When no transition can be found, the immediate versions do the same in one go. The end
 * steps are reached through a Ref, so a menu destroyed in the meantime is skipped. The block flag
 * and the manager's routine table must agree, which is why a new transition goes through TakeBlock
 * before it plays.
 */
#include "framework/menus/Menu.h"

#include <typeinfo>

#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuTypeName.h"
#include "framework/menus/MenuVisibility.h"
#include "framework/menus/ScreenSpaceCamera.h"
#include "framework/menus/Transition.h"

namespace framework::menus {

using platform::Ref;

const std::string& Menu::ID() const {
  // typeid of *this gives the most derived class, so a template's prototype and the menus made
  // from it share one ID. The manager uses it as the registry key.
  if (_id.empty()) _id = SimpleTypeName(typeid(*this));
  return _id;
}

void Menu::SetInvisibleMode(bool invisible) {
  _invisibleMode = invisible;
  // Only the alpha changes: the state, the active flag and the events stay as they are.
  if (platform::AlphaGroup* group = basics.OverrideAlphaGroup.Get()) group->SetAlpha(invisible ? 0.0f : 1.0f);
}

MenuVisibility* Menu::GetMenuVisibility() {
  if (!_menuVisibility) _menuVisibility.Reset(GetComponent<MenuVisibility>());
  return _menuVisibility.Get();
}

bool Menu::InInvisibleList() {
  MenuVisibility* visibility = GetMenuVisibility();
  return visibility && visibility->InInvisibleList;
}

platform::Canvas* Menu::canvas() {
  if (!m_canvas) m_canvas.Reset(GetComponent<platform::Canvas>());
  return m_canvas.Get();
}

platform::CanvasRenderMode Menu::RenderMode() {
  platform::Canvas* c = canvas();
  // A menu without a canvas counts as Overlay, so the manager leaves it out of its count of camera
  // menus.
  return c ? c->RenderMode() : platform::CanvasRenderMode::Overlay;
}

// The first one present wins: the caller's, the menu's own, then the manager's default. Null tells
// the caller to show at once.
std::shared_ptr<Transition> Menu::ChooseIn(std::shared_ptr<Transition> given) const {
  if (given) return given;
  if (basics.TransitionIn) return basics.TransitionIn;
  MenuManager* manager = MenuManager::Instance();
  return manager ? manager->_defaultTransitionIn : nullptr;
}

std::shared_ptr<Transition> Menu::ChooseOut(std::shared_ptr<Transition> given) const {
  if (given) return given;
  if (basics.TransitionOut) return basics.TransitionOut;
  MenuManager* manager = MenuManager::Instance();
  return manager ? manager->_defaultTransitionOut : nullptr;
}

// ---- show ----

void Menu::Show() { ShowBlocking(true); }

void Menu::Show(std::function<void()> onHide) {
  // Checked before storing, so a menu already on screen keeps the onHide it was shown with.
  if (IsShownOrAlmost()) return;
  _onHide = std::move(onHide);
  ShowBlocking(true);
}

void Menu::ShowBlocking(bool autoBlock) {
  if (IsShownOrAlmost()) return;
  std::shared_ptr<Transition> transition = ChooseIn(nullptr);
  if (!transition) {
    ShowImmediately();
    return;
  }
  BeginShow();
  PlayShow(*transition, autoBlock, nullptr);
}

void Menu::Show(std::function<void()> callback, bool closeShownMenus, std::shared_ptr<Transition> transition,
                bool autoBlock) {
  // This menu can be among those hidden. If it was Shown, its state is now Hide, so the tests
  // below let it through and it plays its show again.
  if (closeShownMenus)
    if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenus(nullptr);
  if (_state == States::Show) return;
  if (_state == States::Shown) {
    if (callback) callback();
    return;
  }
  std::shared_ptr<Transition> chosen = ChooseIn(std::move(transition));
  if (!chosen) {
    ShowImmediately(std::move(callback), false);
    return;
  }
  BeginShow();
  PlayShow(*chosen, autoBlock, std::move(callback));
}

void Menu::ShowImmediately(std::function<void()> callback, bool closeShownMenus) {
  if (closeShownMenus)
    if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenusImmediately();
  // A transition still running (a hide) must not end this show.
  if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(*this);
  // The state is set before the hooks and the callback run, so code called from them already sees
  // Shown.
  _state = States::Shown;
  sceneObject().SetActive(true);
  OnShowStart();
  events.OnShowStart.Invoke();
  if (callback) callback();
  OnShowEnd();
  events.OnShowEnd.Invoke();
}

void Menu::BeginShow() {
  _state = States::Show;
  sceneObject().SetActive(true);
  OnShowStart();
  events.OnShowStart.Invoke();
}

void Menu::PlayShow(Transition& transition, bool autoBlock, std::function<void()> callback) {
  // The block comes before Play, so that a transition ending inside Play finds a level to release.
  TakeBlock(autoBlock);
  transition.Play(*this, [self = Ref<Menu>(this), autoBlock, callback = std::move(callback)] {
    if (Menu* menu = self.Get()) menu->EndShow(autoBlock, callback);
  });
}

void Menu::EndShow(bool autoBlock, const std::function<void()>& callback) {
  _state = States::Shown;
  // The level is released before the callback, which may therefore start another blocking show or
  // hide with a fresh level.
  if (autoBlock) ReleaseBlock();
  if (callback) callback();
  OnShowEnd();
  events.OnShowEnd.Invoke();
}

// ---- hide ----

void Menu::Hide() { Hide(true); }

void Menu::Hide(bool autoBlock) {
  if (IsHiddenOrAlmost()) return;
  std::shared_ptr<Transition> transition = ChooseOut(nullptr);
  if (!transition) {
    HideImmediately();
    return;
  }
  BeginHide();
  PlayHide(std::move(transition), autoBlock, nullptr);
}

void Menu::Hide(std::function<void()> callback, std::shared_ptr<Transition> transition, bool autoBlock) {
  if (_state == States::Hide) return;
  if (_state == States::Hidden) {
    if (callback) callback();
    return;
  }
  std::shared_ptr<Transition> chosen = ChooseOut(std::move(transition));
  if (!chosen) {
    HideImmediately(std::move(callback));
    return;
  }
  BeginHide();
  PlayHide(std::move(chosen), autoBlock, std::move(callback));
}

void Menu::HideImmediately(std::function<void()> callback) {
  _state = States::Hidden;
  // The running transition, if any, is stopped and the block level it held released; its end
  // never runs.
  if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(*this);
  // Here the object is already inactive when onHide and the start events run, whereas BeginHide
  // runs them while it is still active.
  sceneObject().SetActive(false);
  RunOnHide();
  OnHideStart();
  events.OnHideStart.Invoke();
  OnHideEnd();
  events.OnHideEnd.Invoke();
  if (callback) callback();
  UnloadIfTransient();
}

void Menu::BeginHide() {
  _state = States::Hide;
  RunOnHide();
  OnHideStart();
  events.OnHideStart.Invoke();
}

void Menu::PlayHide(std::shared_ptr<Transition> transition, bool autoBlock, std::function<void()> callback) {
  TakeBlock(autoBlock);
  // The reference is taken before the pointer moves into the capture. The capture then keeps the
  // transition alive until its end, where EndHide needs it once more.
  Transition& played = *transition;
  played.Play(*this, [self = Ref<Menu>(this), transition = std::move(transition), autoBlock,
                      callback = std::move(callback)] {
    if (Menu* menu = self.Get()) menu->EndHide(*transition, autoBlock, callback);
  });
}

void Menu::EndHide(Transition& transition, bool autoBlock, const std::function<void()>& callback) {
  _state = States::Hidden;
  sceneObject().SetActive(false);
  // Puts the panel back to the values the hide started from, once the object is inactive. After a
  // fade from 1 to 0 the alpha returns to 1, so a later ShowImmediately, which sets no pose, shows
  // a visible panel.
  transition.SetToFrom(*this);
  if (autoBlock) ReleaseBlock();
  OnHideEnd();
  events.OnHideEnd.Invoke();
  if (callback) callback();
  UnloadIfTransient();
}

void Menu::RunOnHide() {
  // The member is emptied before the call, so the callback runs once and may itself show the menu
  // again with a new onHide.
  if (auto onHide = std::exchange(_onHide, nullptr)) onHide();
}

void Menu::UnloadIfTransient() {
  // Callers do this last, because the manager destroys the menu's object here.
  if (basics.InstanceMode != EMenuInstanceMode::Transient) return;
  if (MenuManager* manager = MenuManager::Instance()) manager->UnloadMenu(this);
}

// ---- blocking ----

void Menu::TakeBlock(bool autoBlock) {
  MenuManager* manager = MenuManager::Instance();
  if (!manager) return;
  // Stopping first gives the old level back before a new one is counted: 1, 0, 1. The other order
  // would count 2, while the single flag can release only one.
  manager->StopTransition(*this);
  if (!autoBlock) return;
  manager->Block();
  _holdsBlock = true;
}

void Menu::ReleaseBlock() {
  // A stopped transition and an end step may both ask for the release; the flag lets only the
  // first lower the manager's count.
  if (!_holdsBlock) return;
  _holdsBlock = false;
  if (MenuManager* manager = MenuManager::Instance()) manager->Unblock(false);
}

// ---- life-cycle ----

void Menu::AssignScreenSpaceCamera() {
  MenuManager* manager = MenuManager::Instance();
  platform::Canvas* c = canvas();
  // A canvas that already has a camera keeps it, which also makes the repeated calls from
  // Initialize and OnEnable cheap.
  if (!manager || !manager->UseScreenSpaceCamera || !c || c->WorldCamera()) return;
  if (ScreenSpaceCamera* ui = manager->ScreenSpaceCamera()) c->SetWorldCamera(ui->GetCamera());
}

void Menu::Initialize() {
  AssignScreenSpaceCamera();
  if (basics.ShowAtStart) {
    ShowImmediately();
  } else {
    // Set directly instead of through HideImmediately, so registering a menu raises no hide
    // events.
    _state = States::Hidden;
    sceneObject().SetActive(false);
  }
}

void Menu::OnEnable() {
  AssignScreenSpaceCamera();
  if (MenuManager* manager = MenuManager::Instance()) manager->MenuWasEnabled(*this);
  OnMenuEnable();
}

void Menu::OnDisable() {
  if (MenuManager* manager = MenuManager::Instance()) manager->MenuWasDisabled(*this);
  OnMenuDisable();
}

void Menu::OnDestroy() {
  // The subclass hook runs first, while the manager can still find the menu by its ID.
  OnMenuDestroy();
  if (MenuManager* manager = MenuManager::CurrentInstance()) manager->Forget(*this);
}

}  // namespace framework::menus
