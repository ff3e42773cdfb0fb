/*
 * Keeps the menus registered by ID, makes them from templates on demand, and owns what they share:
 * the input blocker, the transition routines and the screen-space camera. LoadMenu finds a
 * template, instantiates it and registers the result, and registering calls the menu's Initialize.
 * From then on menus call back in to block input, replace transitions, report being enabled and
 * ask to be unloaded. Menus are held through Refs, so an entry can go empty and is checked before
 * use. Loops that hide or unload work on a copy, because both can change the registry.
 */
#include "framework/menus/MenuManager.h"

#include <algorithm>
#include <memory>

#include "framework/menus/AnimationService.h"
#include "framework/menus/MenuVisibility.h"
#include "framework/menus/ScreenSpaceCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

using platform::Log;
using platform::Ref;

namespace {

uint64_t KeyOf(const Menu& menu) {
  const platform::ObjectId id = menu.Id();
  // The index fills the high 32 bits and the generation the low ones: index 3 with generation 2
  // gives 3 * 2^32 + 2 = 12884901890. Ids that share an index but differ in generation get
  // different keys.
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

const Menu* MenuOf(const platform::ObjectTemplate& menuTemplate) {
  const platform::SceneObject* prototype = menuTemplate.Prototype();
  return prototype ? prototype->GetComponent<Menu>() : nullptr;
}

// Bits 0 to 30 are usable, as bit 31 is the sign. Tags 5 has bits 0 and 2 but not bit 1. A
// negative mask fails here, so WithBits tests for -1 itself.
bool HasTag(int tags, int bit) { return tags > 0 && bit >= 0 && bit <= 30 && ((tags >> bit) & 1) != 0; }

std::string TemplateNames(const std::vector<platform::ObjectTemplate>& templates) {
  if (templates.empty()) return " None";
  std::string names;
  for (const platform::ObjectTemplate& t : templates) names += " " + t.name + ",";
  // Drops the comma after the last name: two templates A and B give " A, B", with the leading
  // space that the log line needs after its colon.
  names.pop_back();
  return names;
}

}  // namespace

void MenuManager::OnSingletonCreate() {
  for (const platform::ObjectTemplate& menuTemplate : _menusTemplates) {
    const Menu* menu = MenuOf(menuTemplate);
    if (!menu) continue;
    // emplace leaves an existing entry alone, so the first template with an ID wins.
    if (!_menusTemplatesDictionary.emplace(menu->ID(), menuTemplate).second)
      Log::Error("Menu template " + menuTemplate.name + " has the ID " + menu->ID() +
                 " of another menu template; it is ignored!");
  }
  std::vector<Menu*> placed;
  sceneObject().GetComponentsInChildren<Menu>(placed, true);
  for (Menu* menu : placed) {
    // Only Persistent menus may be placed in the scene. The other modes are made from templates
    // when needed, so their placed copies are removed unregistered.
    if (menu->basics.InstanceMode != EMenuInstanceMode::Persistent) platform::Destroy(&menu->sceneObject());
    else RegisterMenu(*menu);
  }
  CreateBlocker();
  // The UI animation service is made under the manager in place, so it goes with the manager
  // that is replaced or unloaded instead of running its routines on past it.
  AnimationService::SetHostProvider([]() -> platform::SceneObject* {
    // Looked up on each call instead of captured, so the service follows a replaced manager. One
    // that is about to be destroyed gives no host.
    MenuManager* current = CurrentInstance();
    if (!current || current->IsDestroyPending() || current->sceneObject().IsDestroyPending()) return nullptr;
    return &current->sceneObject();
  });
  if (!_persistent && !sceneObject().Parent()) {
    // Unloaded with the active scene instead of living on.
    if (platform::Engine* engine = GetEngine())
      if (platform::Scene* active = engine->scenes().GetActiveScene(); active && sceneObject().GetScene() != active)
        engine->scenes().MoveObjectToScene(sceneObject(), *active);
  }
  LogMenuTemplates();
}

void MenuManager::OnSingletonDestroy() {
  // The routines are stopped without running their ends, so no callback reaches a menu while the
  // manager is going away.
  for (auto& [key, handle] : _transitioners) StopRoutine(handle);
  _transitioners.clear();
}

void MenuManager::CreateBlocker() {
  platform::SceneObject& object = sceneObject().CreateChild("Blocker");
  auto& canvas = object.AddComponent<platform::Canvas>();
  canvas.SetRenderMode(platform::CanvasRenderMode::Overlay);
  canvas.SetSortingOrder(BlockerSortingOrder);
  object.AddComponent<platform::UiRect>();
  platform::SceneObject& cover = object.CreateChild("Image");
  cover.AddComponent<platform::UiRect>().StretchToParent();
  auto& image = cover.AddComponent<platform::Image>();
  // Fully transparent but still a raycast target: the image covers the screen and catches the
  // pointer without being seen. The object stays inactive until Block turns it on.
  image.SetColor({0, 0, 0, 0});
  image.SetRaycastTarget(true);
  object.SetActive(false);
  blocker.Reset(&object);
}

platform::SceneObject* MenuManager::UiCollectOverlay() {
  // Made on the first call and reused. If the overlay is destroyed the Ref goes empty and the next
  // call makes another.
  if (m_uiCollect) return m_uiCollect.Get();
  if (_uiCollectTemplate.name.empty()) return nullptr;
  platform::SceneObject* overlay = _uiCollectTemplate.Instantiate(&sceneObject());
  if (!overlay) return nullptr;
  overlay->SetName(UI_COLLECT_NAME);
  m_uiCollect.Reset(overlay);
  return overlay;
}

const std::vector<std::string>& MenuManager::MenusTags() const {
  return _menusTags.empty() ? DefaultMenusTags : _menusTags;
}

bool MenuManager::RegisterMenu(Menu& menu) {
  const std::string& id = menu.ID();
  // An entry whose menu has been destroyed does not count as taken, so its ID can be registered
  // again.
  if (auto it = menusInDictionnary.find(id); it != menusInDictionnary.end() && it->second) {
    Log::Error("Menu " + id + " is already registered; the second one is refused!");
    return false;
  }
  // Both collections are filled before Initialize, which may show the menu at once and run hooks
  // that look it up here.
  menusInDictionnary[id].Reset(&menu);
  menusInList.emplace_back(&menu);
  if (auto* rect = menu.GetComponent<platform::UiRect>()) rect->SetAnchoredPosition({0, 0});
  menu.Initialize();
  return true;
}

void MenuManager::Forget(Menu& menu) {
  auto it = menusInDictionnary.find(menu.ID());
  // Compares the object as well as the ID. When a refused second menu with the same ID is
  // destroyed, the registered one must stay.
  if (it == menusInDictionnary.end() || it->second.Get() != &menu) return;
  StopTransition(menu);
  menusInDictionnary.erase(it);
  // Also sweeps out entries whose menus are already gone.
  std::erase_if(menusInList, [&menu](const Ref<Menu>& entry) { return entry.Get() == &menu || !entry; });
}

const platform::ObjectTemplate* MenuManager::GetMenuTemplate(const std::string& name) const {
  // The dictionary covers the designer's templates; those added at run time are found by the
  // search below. The result points into the manager's own storage, and registering another
  // template may move it, so use it at once and do not keep it.
  if (auto it = _menusTemplatesDictionary.find(name); it != _menusTemplatesDictionary.end()) return &it->second;
  for (const auto* list : {&_menusTemplates, &_registeredMenusTemplates})
    for (const platform::ObjectTemplate& menuTemplate : *list)
      if (const Menu* menu = MenuOf(menuTemplate); menu && menu->ID() == name) return &menuTemplate;
  return nullptr;
}

Menu* MenuManager::InstantiateMenu(const platform::ObjectTemplate& menuTemplate, const std::string& id) {
  platform::SceneObject* object = menuTemplate.Instantiate(&sceneObject());
  if (!object) return nullptr;
  object->SetName(id);
  Menu* menu = object->GetComponent<Menu>();
  if (!menu || !RegisterMenu(*menu)) {
    // The object is dropped both when it carries no menu and when its ID is taken, so a failed
    // load leaves nothing behind in the scene.
    platform::Destroy(object);
    return nullptr;
  }
  return menu;
}

Menu* MenuManager::LoadMenu(const std::string& name) {
  // Loading a registered menu returns the one that exists; its state is not changed.
  if (auto it = menusInDictionnary.find(name); it != menusInDictionnary.end() && it->second) return it->second.Get();
  const platform::ObjectTemplate* menuTemplate = GetMenuTemplate(name);
  if (!menuTemplate) {
    Log::Error("Unable to find prefab to instantiate " + name + "!");
    return nullptr;
  }
  return InstantiateMenu(*menuTemplate, name);
}

void MenuManager::RegisterNewMenuTemplate(const platform::ObjectTemplate& menuTemplate) {
  // Two separate tests: a template with a known name is only reported, while a different name
  // whose menu has a known ID is an error, since the registry could hold just one of the two.
  auto sameName = [&menuTemplate](const platform::ObjectTemplate& t) { return t.name == menuTemplate.name; };
  if (std::ranges::any_of(_registeredMenusTemplates, sameName) || std::ranges::any_of(_menusTemplates, sameName)) {
    Log::Info("New menu prefab " + menuTemplate.name + " is already registered!");
    return;
  }
  if (const Menu* menu = MenuOf(menuTemplate); menu && GetMenuTemplate(menu->ID())) {
    Log::Error("New menu template " + menuTemplate.name + " has the ID " + menu->ID() +
               " of another menu template; it is refused!");
    return;
  }
  _registeredMenusTemplates.push_back(menuTemplate);
  Log::Info("New menu prefab " + menuTemplate.name + " registered successfully!");
}

void MenuManager::UnloadMenu(Menu* menu) {
  if (!menu) return;
  auto it = menusInDictionnary.find(menu->ID());
  if (it == menusInDictionnary.end() || it->second.Get() != menu) return;
  // Forgetting first stops the transition and frees the ID, so LoadMenu can make a new instance
  // right away. When the object's OnDestroy later calls Forget again, the lookup no longer matches
  // and nothing happens.
  Forget(*menu);
  platform::Destroy(&menu->sceneObject());
}

void MenuManager::UnloadAllManagedMenus() {
  // Collected first, because UnloadMenu erases from menusInList and would upset a loop over it.
  std::vector<Ref<Menu>> managed;
  for (const Ref<Menu>& entry : menusInList)
    if (entry && entry->basics.InstanceMode == EMenuInstanceMode::Managed) managed.push_back(entry);
  for (const Ref<Menu>& entry : managed) UnloadMenu(entry.Get());
}

void MenuManager::HideThenUnload(const std::string& id) {
  auto it = menusInDictionnary.find(id);
  Menu* menu = it != menusInDictionnary.end() ? it->second.Get() : nullptr;
  if (!menu) {
    Log::Info("Unable to find menu with type " + id + "!");
    return;
  }
  switch (menu->basics.InstanceMode) {
    // No callback is needed: a Transient menu unloads itself at the end of its hide.
    case EMenuInstanceMode::Transient: menu->Hide(); break;
    case EMenuInstanceMode::Managed:
      // The menu stays alive until its hide has ended, and the unload runs in the callback. Both
      // Refs guard against the manager or the menu going away during the transition.
      menu->Hide(
          [manager = Ref<MenuManager>(this), target = Ref<Menu>(menu)] {
            if (MenuManager* m = manager.Get()) m->UnloadMenu(target.Get());
          },
          nullptr, true);
      break;
    case EMenuInstanceMode::Persistent:
      menu->Hide();
      Log::Info("Unable to unload " + id + " as it is in persistent mode!");
      break;
  }
}

void MenuManager::LogMenuTemplates() const {
  Log::Info("MenuManager uses menus :" + TemplateNames(_menusTemplates));
  Log::Info("Registered Menu prefabs :" + TemplateNames(_registeredMenusTemplates));
}

// The result is a snapshot of plain pointers: use it straight away, and do not keep it across
// anything that may destroy menus.
std::vector<Menu*> MenuManager::Select(bool (*keep)(const Menu&)) const {
  std::vector<Menu*> out;
  for (const Ref<Menu>& entry : menusInList)
    if (Menu* menu = entry.Get(); menu && keep(*menu)) out.push_back(menu);
  return out;
}

std::vector<Menu*> MenuManager::DisplayedMenus() const {
  return Select([](const Menu& m) { return m.IsDisplayed(); });
}

std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
  return Select([](const Menu& m) { return m.IsShownOrAlmost(); });
}

std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
  return Select([](const Menu& m) { return m.IsHiddenOrAlmost(); });
}

std::vector<Menu*> MenuManager::WithBits(const std::vector<int>& bits) const {
  std::vector<Menu*> out;
  for (const Ref<Menu>& entry : menusInList) {
    Menu* menu = entry.Get();
    if (!menu) continue;
    // A mask of -1 matches whatever bits are asked for; otherwise one shared bit is enough.
    if (menu->Tags == -1 || std::ranges::any_of(bits, [menu](int bit) { return HasTag(menu->Tags, bit); }))
      out.push_back(menu);
  }
  return out;
}

std::vector<Menu*> MenuManager::MenusWithTag(const std::string& tag) const {
  auto it = std::ranges::find(_menusTags, tag);
  if (it == _menusTags.end()) {
    Log::Error("Unable to find " + tag + " tag!");
    return {};
  }
  // A tag's position in the list is its bit. The third tag is bit 2, so it selects menus whose
  // mask contains 4, such as 4 or 6, and those with -1.
  return WithBits({static_cast<int>(it - _menusTags.begin())});
}

std::vector<Menu*> MenuManager::MenusWithTag(const std::vector<std::string>& tags) const {
  std::vector<int> bits;
  // Walks the manager's tags and not the request, so a name given twice adds one bit. Unknown
  // names are passed over as long as at least one is found.
  for (size_t k = 0; k < _menusTags.size(); ++k)
    if (std::ranges::find(tags, _menusTags[k]) != tags.end()) bits.push_back(static_cast<int>(k));
  if (bits.empty()) {
    std::string names;
    for (const std::string& tag : tags) names += (names.empty() ? "" : ", ") + tag;
    Log::Errorf("Unable to find {0} tags!", names);
    return {};
  }
  return WithBits(bits);
}

void MenuManager::HideAllMenusImmediately() {
  // Hiding can unload a Transient menu and shrink menusInList, so the loop runs over the separate
  // list that ShownOrAlmostMenus returns.
  for (Menu* menu : ShownOrAlmostMenus()) menu->HideImmediately();
}

void MenuManager::HideAllMenus(std::function<void()> callback) {
  const std::vector<Menu*> shown = ShownOrAlmostMenus();
  struct Pending {
    size_t count;
    std::function<void()> callback;
  };
  // The count starts at the full number before any menu is hidden. With three menus it goes 3, 2,
  // 1, 0, and a menu that hides at once cannot set off the callback while others are still
  // waiting.
  auto pending = std::make_shared<Pending>(Pending{shown.size(), std::move(callback)});
  for (Menu* menu : shown)
    menu->Hide(
        [pending] {
          if (pending->count > 0) --pending->count;
          if (pending->count == 0 && pending->callback) std::exchange(pending->callback, nullptr)();
        },
        nullptr, true);
}

void MenuManager::SetInvisibleMode(bool invisible) {
  if (invisible == _invisibleMode) return;
  _invisibleMode = invisible;
  // Only menus in the invisible list follow the switch; the others keep their alpha.
  for (const Ref<Menu>& entry : menusInList)
    if (Menu* menu = entry.Get(); menu && menu->InInvisibleList()) menu->SetInvisibleMode(invisible);
}

void MenuManager::ClearMenusSequence() { _sequence.clear(); }

void MenuManager::AddInSequence(Menu* menu) {
  if (menu) _sequence.emplace_back(menu);
}

void MenuManager::PlayMenusSequence() { ShowNextMenuInSequence(); }

void MenuManager::ShowNextMenuInSequence() {
  if (_sequence.empty()) return;
  Menu* first = _sequence.front().Get();
  const bool more = _sequence.size() > 1;
  // The menu is removed before it is shown, so the next call finds its successor at the front. For
  // A, B, C: A starts to hide, which shows B; B starts to hide, which shows C; C is shown without
  // a callback.
  _sequence.erase(_sequence.begin());
  if (!first) return;
  if (more)
    first->Show([manager = Ref<MenuManager>(this)] {
      if (MenuManager* m = manager.Get()) m->ShowNextMenuInSequence();
    });
  else first->Show();
}

void MenuManager::Block() {
  // Blocks are counted, so overlapping transitions share one blocker.
  ++block;
  if (platform::SceneObject* b = blocker.Get()) b->SetActive(true);
}

void MenuManager::Unblock(bool force) {
  --block;
  // After two blocks the first release leaves 1 and the blocker stays up; the second reaches 0 and
  // takes it down. A forced release, or one more than was taken, resets the count to 0 so that it
  // never stays negative.
  if (block > 0 && !force) return;
  block = 0;
  if (platform::SceneObject* b = blocker.Get()) b->SetActive(false);
}

void MenuManager::PlayTransition(Menu& menu, platform::Routine routine) {
  StopTransition(menu);
  // Read before the routine starts, since a routine that ends at once may already have unloaded
  // the menu.
  const uint64_t key = KeyOf(menu);
  const platform::RoutineHandle handle = StartRoutine(std::move(routine));
  // A routine that ended at once may already have started the menu's next transition.
  _transitioners.try_emplace(key, handle);
}

void MenuManager::StopTransition(Menu& menu) {
  auto it = _transitioners.find(KeyOf(menu));
  if (it == _transitioners.end()) return;
  platform::RoutineHandle handle = it->second;
  // The handle is copied out first because erasing ends the iterator's validity.
  _transitioners.erase(it);
  platform::Engine* engine = GetEngine();
  // A finished routine can still have an entry here. Its end step has dealt with the block, so
  // only a routine cut short has its level released on its behalf.
  if (!engine || !engine->routines().IsRunning(handle)) return;
  StopRoutine(handle);
  menu.ReleaseBlock();
}

void MenuManager::MenuWasEnabled(Menu& menu) {
  // The render mode is read again on disabling, so it must not change while the menu is enabled or
  // the count no longer balances. The camera is on while at least one camera menu is enabled.
  if (menu.RenderMode() == platform::CanvasRenderMode::Camera) {
    ++_screenSpaceMenusShowing;
    if (_screenSpaceMenusShowing > 0) EnableScreenSpaceCamera(true);
  }
  if (OnMenuEnabled) OnMenuEnabled(menu);
}

void MenuManager::MenuWasDisabled(Menu& menu) {
  if (menu.RenderMode() == platform::CanvasRenderMode::Camera) {
    --_screenSpaceMenusShowing;
    if (_screenSpaceMenusShowing <= 0) EnableScreenSpaceCamera(false);
  }
  if (OnMenuDisabled) OnMenuDisabled(menu);
}

void MenuManager::EnableScreenSpaceCamera(bool enabled) {
  if (!UseScreenSpaceCamera) return;
  if (menus::ScreenSpaceCamera* ui = ScreenSpaceCamera())
    if (platform::Camera* camera = ui->GetCamera()) camera->SetEnabled(enabled);
}

menus::ScreenSpaceCamera* MenuManager::ScreenSpaceCamera() {
  if (!UseScreenSpaceCamera) return nullptr;
  // A camera object that already exists is preferred; the template is used only when there is
  // none.
  if (!m_screenSpaceCamera) m_screenSpaceCamera.Reset(menus::ScreenSpaceCamera::Instance());
  if (!m_screenSpaceCamera && _screenSpaceCameraTemplate.IsSet()) {
    if (platform::SceneObject* object = _screenSpaceCameraTemplate.Instantiate()) {
      std::string name = object->Name();
      if (const size_t at = name.find(CLONE); at != std::string::npos) name.erase(at, std::string(CLONE).size());
      object->SetName(name);
      m_screenSpaceCamera.Reset(object->GetComponent<menus::ScreenSpaceCamera>());
      if (menus::ScreenSpaceCamera* ui = m_screenSpaceCamera.Get())
        if (platform::Camera* camera = ui->GetCamera()) camera->SetEnabled(_screenSpaceMenusShowing > 0);
    }
  }
  return m_screenSpaceCamera.Get();
}

}  // namespace framework::menus
