#pragma once
// The base of every UI screen: a component on the root of a menu's object, which also carries
// the menu's canvas. It keeps the screen's state, runs its show and hide through a transition
// or at once, tells subclasses (the four phase operations) and designer-wired events about each
// phase, takes and releases the menu manager's input block around transitions, and destroys
// itself after hiding when it is Transient.
//
// Blocking: a transition started with autoBlock holds one block level of the manager until its
// end. When a show replaces a running hide (or the other way round), or the menu is hidden at
// once while a transition runs, the interrupted transition is stopped and the level it held is
// released; its end never runs. So the blocker is up for exactly as long as some menu
// transition that blocks is running.
//
// The engine hooks OnEnable, OnDisable and OnDestroy belong to this base (they report to the
// manager); subclasses extend them through OnMenuEnable, OnMenuDisable and OnMenuDestroy.

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "framework/menus/MenuInstanceMode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEvent.h"

namespace framework::menus {

class Body;
class MenuManager;
class MenuVisibility;
class Transition;

class Menu : public platform::Component {
public:
  enum class States : int32_t { NotInit = 0, Hidden = 1, Hide = 2, Shown = 3, Show = 4 };

  struct Basics {
    EMenuInstanceMode InstanceMode = EMenuInstanceMode::Persistent;
    std::shared_ptr<Transition> TransitionIn;
    std::shared_ptr<Transition> TransitionOut;
    bool ShowAtStart = false;
    platform::Ref<menus::Body> Body;
    platform::Ref<platform::AlphaGroup> OverrideAlphaGroup;
  };

  struct Events {
    platform::UiEvent<> OnShowStart;
    platform::UiEvent<> OnShowEnd;
    platform::UiEvent<> OnHideStart;
    platform::UiEvent<> OnHideEnd;
  };

  // Tag mask over the manager's tag list: bit k = tag k, -1 = every tag, 0 = none.
  int Tags = 0;
  Basics basics;
  Events events;

  // The simple class name of the concrete menu.
  const std::string& ID() const;
  States State() const { return _state; }
  bool IsDisplayed() const { return _state == States::Hide || _state == States::Shown || _state == States::Show; }
  bool IsShownOrAlmost() const { return _state == States::Shown || _state == States::Show; }
  bool IsHiddenOrAlmost() const { return _state == States::Hidden || _state == States::Hide; }
  bool InvisibleMode() const { return _invisibleMode; }
  void SetInvisibleMode(bool invisible);
  bool InInvisibleList();
  platform::CanvasRenderMode RenderMode();

  void Show();
  // Shows; `onHide` runs once, when the menu next starts to hide.
  void Show(std::function<void()> onHide);
  // Only a bool selects this one (a lambda goes to Show(onHide)).
  template <std::same_as<bool> B>
  void Show(B autoBlock) {
    ShowBlocking(autoBlock);
  }
  void Show(std::function<void()> callback, bool closeShownMenus, std::shared_ptr<Transition> transition,
            bool autoBlock);
  void ShowImmediately(std::function<void()> callback = {}, bool closeShownMenus = false);
  void Hide();
  void Hide(bool autoBlock);
  void Hide(std::function<void()> callback, std::shared_ptr<Transition> transition, bool autoBlock);
  void HideImmediately(std::function<void()> callback = {});

  // Called once by the manager when it registers the menu: shows at once or hides.
  virtual void Initialize();

protected:
  virtual void OnShowStart() {}
  virtual void OnShowEnd() {}
  virtual void OnHideStart() {}
  virtual void OnHideEnd() {}
  virtual void OnMenuEnable() {}
  virtual void OnMenuDisable() {}
  virtual void OnMenuDestroy() {}

  MenuVisibility* GetMenuVisibility();
  platform::Canvas* canvas();

private:
  friend class MenuManager;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  void ShowBlocking(bool autoBlock);
  // Shows a camera-less canvas through the manager's screen-space camera, when it uses one.
  void AssignScreenSpaceCamera();
  std::shared_ptr<Transition> ChooseIn(std::shared_ptr<Transition> given) const;
  std::shared_ptr<Transition> ChooseOut(std::shared_ptr<Transition> given) const;
  void BeginShow();
  void BeginHide();
  // Stops the running transition (releasing the level it holds), then takes a level when asked.
  void TakeBlock(bool autoBlock);
  void ReleaseBlock();
  void PlayShow(Transition& transition, bool autoBlock, std::function<void()> callback);
  void PlayHide(std::shared_ptr<Transition> transition, bool autoBlock, std::function<void()> callback);
  void EndShow(bool autoBlock, const std::function<void()>& callback);
  void EndHide(Transition& transition, bool autoBlock, const std::function<void()>& callback);
  void RunOnHide();
  void UnloadIfTransient();

  States _state = States::NotInit;
  bool _invisibleMode = false;
  bool _holdsBlock = false;
  std::function<void()> _onHide;
  mutable std::string _id;
  platform::Ref<MenuVisibility> _menuVisibility;
  platform::Ref<platform::Canvas> m_canvas;
};

}  // namespace framework::menus
