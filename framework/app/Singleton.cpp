/*
 * Does the scene work behind Singleton<T> that needs no knowledge of T: finding a live instance,
 * making a holder object, keeping it across loads and destroying it. The template passes a matcher
 * function or a type_info, so this code is compiled once for all singleton types.
 */
#include "framework/app/Singleton.h"

#include <vector>

#include "framework/app/EventBus.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace framework::app::detail {

namespace {

// Depth first, an object's own components before its children's. An inactive object hides its
// whole subtree, and because the walk starts at a root, ActiveSelf is enough to prove that the
// ancestors are active too. A disabled component on an active object still matches.
platform::Component* FindIn(platform::SceneObject& object, ComponentMatcher matches) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return nullptr;
  for (int i = 0; i < object.ComponentCount(); ++i) {
    platform::Component* c = object.GetComponentAt(i);
    if (c && !c->IsDestroyPending() && matches(*c)) return c;
  }
  for (int i = 0; i < object.ChildCount(); ++i)
    if (platform::Component* c = FindIn(*object.GetChild(i), matches)) return c;
  return nullptr;
}

platform::Component* FindInScene(const platform::Scene& scene, ComponentMatcher matches) {
  if (!scene.IsLoaded()) return nullptr;
  for (int i = 0; i < scene.RootCount(); ++i)
    if (platform::Component* c = FindIn(*scene.GetRoot(i), matches)) return c;
  return nullptr;
}

}  // namespace

// With several candidates the scene order, then the tree order, decides which one is returned.
platform::Component* FindFirstActiveComponent(ComponentMatcher matches) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  platform::SceneManager& scenes = engine->scenes();
  for (int i = 0; i < scenes.SceneCount(); ++i)
    if (platform::Component* c = FindInScene(*scenes.GetSceneAt(i), matches)) return c;
  return FindInScene(scenes.PersistentScene(), matches);
}

platform::SceneObject* CreateSingletonObject(const std::type_info& type) {
  const std::string name = FullTypeName(type);
  platform::Engine* engine = platform::Engine::Current();
  platform::Scene* scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  // Callers must handle null: Instance() then returns null and tries again on its next call.
  if (!scene) {
    platform::Log::Error("[Framework] Singleton " + name + " cannot be created: no scene is running");
    return nullptr;
  }
  return &scene->CreateObject(name);
}

void KeepAcrossScenes(platform::Component& component) {
  // Only a root object can outlive its scene; a singleton placed inside a level's tree comes and
  // goes with that level, which is how the per-level systems get fresh counters on a reload.
  if (component.sceneObject().Parent()) return;
  platform::DontDestroyOnLoad(component.sceneObject());
}

// Taking the whole object also removes its other components and its children.
void DestroyComponentOrObject(platform::Component& component, bool wholeObject) {
  if (wholeObject) platform::Destroy(&component.sceneObject());
  else platform::Destroy(&component);
}

}  // namespace framework::app::detail
