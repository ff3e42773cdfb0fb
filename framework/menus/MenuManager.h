#pragma once
// The single registry of the game's UI screens. It knows every menu template (an object
// template whose root carries a Menu), creates a menu from its template when it is first asked
// for, keeps the created and scene-placed menus by ID (the simple class name), destroys them
// again by instance mode, and offers operations over all menus: hide all, select by tag,
// invisible mode, a queue of menus shown one after the other. It owns the full-screen input
// blocker that swallows touches while a menu transition runs, and the table of running
// transitions (one routine per menu, run on the manager).
//
// A scene singleton placed in the first scene, with the scene-placed (Persistent) menus as its
// children. Its designer fields are read when it is created.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/app/Singleton.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuInstanceMode.h"
#include "framework/menus/MenuTypeName.h"
#include "platform/base/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace framework::menus {

class ScreenSpaceCamera;
class Transition;

class MenuManager : public framework::app::Singleton<MenuManager> {
public:
  static constexpr framework::app::SingletonAttribute Attribute{
      framework::app::KeepAcrossScenesMode::Enable, framework::app::MultipleInstanceMode::Replace,
      framework::app::AutoCreateMode::Disable, framework::app::DestroyMode::SceneObject};
  using EMenuInstanceMode = menus::EMenuInstanceMode;

  static constexpr const char* CLONE = "(Clone)";
  static constexpr int BlockerSortingOrder = 999999;
  static constexpr const char* UI_COLLECT_NAME = "UiCollect";
  static inline const std::vector<std::string> DefaultMenusTags{"Default"};

  // Designer fields.
  // False: the manager (with its menus) is unloaded with the active scene instead of living on.
  bool _persistent = true;
  std::vector<platform::ObjectTemplate> _menusTemplates;
  std::vector<std::string> _menusTags;
  std::shared_ptr<Transition> _defaultTransitionIn;
  std::shared_ptr<Transition> _defaultTransitionOut;
  std::function<void(Menu&)> OnMenuEnabled;
  std::function<void(Menu&)> OnMenuDisabled;
  // Menus whose canvas renders through a camera are shown through one made from this template.
  bool UseScreenSpaceCamera = false;
  platform::ObjectTemplate _screenSpaceCameraTemplate;
  // The collect overlay (its root carries the vault's UiCollect, a canvas and a UiPool).
  platform::ObjectTemplate _uiCollectTemplate;

  static bool Exists() { return Instance() != nullptr; }

  // Registry and lookup.
  const std::unordered_map<std::string, platform::Ref<Menu>>& Menus() const { return menusInDictionnary; }
  const std::vector<platform::Ref<Menu>>& MenusAsList() const { return menusInList; }
  const std::vector<std::string>& MenusTags() const;
  Transition* DefaultTransitionIn() const { return _defaultTransitionIn.get(); }
  Transition* DefaultTransitionOut() const { return _defaultTransitionOut.get(); }
  // The registered menu with that ID, else a new one from its template; none (logged) without one.
  Menu* LoadMenu(const std::string& name);
  Menu* GetMenu(const std::string& name) { return LoadMenu(name); }
  template <class T>
  T* GetMenu();
  template <class T>
  T* CreateManagedMenu();
  void RegisterNewMenuTemplate(const platform::ObjectTemplate& menuTemplate);
  void UnloadMenu(Menu* menu);
  void UnloadAllManagedMenus();
  template <class T>
  void HideThenUnload() {
    HideThenUnload(SimpleTypeName<T>());
  }
  void HideThenUnload(const std::string& id);
  void LogMenuTemplates() const;

  // Selections, in registration order.
  std::vector<Menu*> DisplayedMenus() const;
  std::vector<Menu*> ShownOrAlmostMenus() const;
  std::vector<Menu*> HiddenOrAlmostMenus() const;
  std::vector<Menu*> MenusWithTag(const std::string& tag) const;
  std::vector<Menu*> MenusWithTag(const std::vector<std::string>& tags) const;

  // Bulk show / hide.
  void HideAllMenusImmediately();
  // Hides every shown menu with its transition; `callback` runs once after the last has hidden.
  void HideAllMenus(std::function<void()> callback);
  bool InvisibleMode() const { return _invisibleMode; }
  void SetInvisibleMode(bool invisible);

  // The menu queue: each queued menu, when it starts to hide, shows the next.
  void ClearMenusSequence();
  void AddInSequence(Menu* menu);
  template <class T>
  void AddInSequence() {
    auto it = menusInDictionnary.find(SimpleTypeName<T>());
    AddInSequence(it != menusInDictionnary.end() ? it->second.Get() : nullptr);
  }
  void PlayMenusSequence();
  size_t SequenceLength() const { return _sequence.size(); }

  // Blocking and transitions.
  bool IsBlocked() const { return block > 0; }
  int BlockCount() const { return block; }
  platform::SceneObject* Blocker() const { return blocker.Get(); }
  void Block();
  void Unblock(bool force);
  // Runs a menu's transition routine on the manager, after stopping the one still recorded.
  void PlayTransition(Menu& menu, platform::Routine routine);
  // Stops the menu's recorded routine; the block level a stopped transition held is released.
  void StopTransition(Menu& menu);

  void MenuWasEnabled(Menu& menu);
  void MenuWasDisabled(Menu& menu);

  // Enabled menus whose canvas renders through a camera.
  bool ScreenSpaceIsActive() const { return _screenSpaceMenusShowing > 0; }
  // None unless UseScreenSpaceCamera; else the one in use, the existing one, or a new one from
  // the template (its camera enabled only while a camera menu is showing).
  menus::ScreenSpaceCamera* ScreenSpaceCamera();

  // The collect overlay, made from its template as a child named UI_COLLECT_NAME on first use;
  // null without a template.
  platform::SceneObject* UiCollectOverlay();

private:
  friend class Menu;

  void OnSingletonCreate() override;
  void OnSingletonDestroy() override;

  // The template of a menu ID, or none.
  const platform::ObjectTemplate* GetMenuTemplate(const std::string& name) const;
  // Instantiates the template under the manager, named `id`; its Menu, registered, or none.
  Menu* InstantiateMenu(const platform::ObjectTemplate& menuTemplate, const std::string& id);
  bool RegisterMenu(Menu& menu);
  void Forget(Menu& menu);
  void CreateBlocker();
  void ShowNextMenuInSequence();
  std::vector<Menu*> Select(bool (*keep)(const Menu&)) const;
  std::vector<Menu*> WithBits(const std::vector<int>& bits) const;

  std::vector<platform::ObjectTemplate> _registeredMenusTemplates;
  std::unordered_map<std::string, platform::ObjectTemplate> _menusTemplatesDictionary;
  void EnableScreenSpaceCamera(bool enabled);

  int _screenSpaceMenusShowing = 0;
  platform::Ref<menus::ScreenSpaceCamera> m_screenSpaceCamera;
  std::unordered_map<std::string, platform::Ref<Menu>> menusInDictionnary;
  std::vector<platform::Ref<Menu>> menusInList;
  platform::Ref<platform::SceneObject> blocker;
  platform::Ref<platform::SceneObject> m_uiCollect;
  int block = 0;
  bool _invisibleMode = false;
  std::unordered_map<uint64_t, platform::RoutineHandle> _transitioners;
  std::vector<platform::Ref<Menu>> _sequence;
};

template <class T>
T* MenuManager::GetMenu() {
  for (const platform::Ref<Menu>& entry : menusInList)
    if (T* menu = dynamic_cast<T*>(entry.Get())) return menu;
  return CreateManagedMenu<T>();
}

template <class T>
T* MenuManager::CreateManagedMenu() {
  const std::string id = SimpleTypeName<T>();
  if (auto it = menusInDictionnary.find(id); it != menusInDictionnary.end() && it->second) {
    Menu* existing = it->second.Get();
    if (existing->basics.InstanceMode != EMenuInstanceMode::Persistent)
      platform::Log::Info("Did not create " + id + " as it was already instantiated!");
    return dynamic_cast<T*>(existing);
  }
  const platform::ObjectTemplate* menuTemplate = GetMenuTemplate(id);
  if (!menuTemplate) {
    platform::Log::Error("Unable to find prefab for menu " + id + "!");
    return nullptr;
  }
  return dynamic_cast<T*>(InstantiateMenu(*menuTemplate, id));
}

// The static instance accessor of a concrete menu: `m_instance` when it is alive or when no
// menu manager exists; otherwise the manager's CreateManagedMenu<T>(), remembered.
//   static MenuStart* Instance() { return MenuInstance<MenuStart>(m_instance); }
template <class T>
T* MenuInstance(platform::Ref<T>& m_instance) {
  if (m_instance.Get()) return m_instance.Get();
  MenuManager* manager = MenuManager::Instance();
  if (!manager) return nullptr;
  m_instance.Reset(manager->CreateManagedMenu<T>());
  return m_instance.Get();
}

}  // namespace framework::menus
