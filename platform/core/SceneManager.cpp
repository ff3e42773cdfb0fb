/*
 * Owns the engine's scenes and takes them through building, activation and unloading. Asynchronous
 * requests join a queue, and Update works on the front one until it is finished; LoadScene skips
 * the queue and acts at once. Both kinds of load end in Activate, which builds the scene and then
 * brings its objects alive together. The persistent scene is held apart from the scene list, so a
 * single-mode load does not touch it.
 */
#include "platform/core/SceneManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

// The persistent scene is marked loaded by hand because it does not pass through Activate. Lookups
// search _scenes and so do not return it.
SceneManager::SceneManager(Engine& engine) : _engine(engine) {
  _persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  _persistent->_persistent = true;
  _persistent->_loaded = true;
  _persistent->_engine = &engine;
}

SceneManager::~SceneManager() { UnloadEverything(); }

// The caller gets a finished, failed operation instead of null. onCompleted is not raised, so the
// result has to be read from the operation.
std::shared_ptr<AsyncOperation> SceneManager::Fail(std::string_view message) {
  Log::Error(std::string(message));
  auto op = std::make_shared<AsyncOperation>();
  op->_failed = true;
  op->_done = true;
  return op;
}

// The name is checked now, but the request keeps just the name, and Update looks the entry up
// again when its turn comes.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const SceneRegistry::Entry* entry = SceneRegistry::Find(name);
  if (!entry) return Fail("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
  Pending p;
  p.op = std::make_shared<AsyncOperation>();
  p.sceneName = entry->name;
  p.mode = mode;
  _pending.push_back(p);
  return p.op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const SceneRegistry::Entry* entry = SceneRegistry::Find(buildIndex);
  if (!entry)
    return Fail(
        fmt::format("Scene with build index {} couldn't be loaded because it has not been registered", buildIndex));
  return LoadSceneAsync(entry->name, mode);
}

// The scene stays loaded until the request's turn. Update checks it again, since a direct load may
// have unloaded it meanwhile.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || scene->_persistent || !scene->_loaded) return Fail("Unloading an invalid scene");
  Pending p;
  p.op = std::make_shared<AsyncOperation>();
  p.unload = true;
  p.unloadTarget = scene;
  _pending.push_back(p);
  return p.op;
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const SceneRegistry::Entry* entry = SceneRegistry::Find(name);
  if (!entry) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  return Activate(*entry, mode);
}

Scene& SceneManager::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>(std::move(name), -1);
  scene->_engine = &_engine;
  scene->_loaded = true;
  Scene& ref = *scene;
  _scenes.push_back(std::move(scene));
  if (!_active) SetActiveScene(&ref);
  return ref;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->_loaded || scene->_persistent) return false;
  Scene* previous = _active.Get();
  if (previous == scene) return true;
  _active = scene;
  _onActiveSceneChanged.Raise(previous, scene);
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : _scenes)
    if (s->_name == name) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (const auto& s : _scenes)
    if (s->_buildIndex == buildIndex) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= SceneCount()) return nullptr;
  return _scenes[static_cast<size_t>(index)].get();
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
  // Only a root can be kept: a child lives and dies with the tree it belongs to.
  if (object.Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root scene objects (\"" + object.Name() + "\")");
    return;
  }
  if (!object.GetScene()) {
    Log::Warning("DontDestroyOnLoad only works on objects in a scene");
    return;
  }
  MoveObjectToScene(object, *_persistent);
}

void SceneManager::MoveObjectToScene(SceneObject& object, Scene& scene) {
  if (object.Parent() || object.GetScene() == &scene) return;
  Scene* from = object.GetScene();
  if (!from) return;
  // From inside a scene builder the object is still dormant: it comes alive in its new scene.
  Engine* liveBefore = object.LiveEngine();
  auto owned = from->DetachRoot(object);
  if (!owned) return;
  SceneObject::AttachTree(std::move(owned), nullptr, &scene, liveBefore);
}

// The entry is taken by value, so it stays valid if a builder or an unload hook changes the
// registry.
Scene* SceneManager::Activate(SceneRegistry::Entry entry, LoadSceneMode mode) {
  // Old scenes go first, newest to oldest, so their unload events come before the new scene is
  // built.
  if (mode == LoadSceneMode::Single) {
    while (!_scenes.empty()) Unload(*_scenes.back());
  }
  auto owned = std::make_unique<Scene>(entry.name, entry.buildIndex);
  Scene& scene = *owned;
  scene._engine = &_engine;
  _scenes.push_back(std::move(owned));
  if (entry.builder) entry.builder(scene);  // objects stay dormant while the scene is built
  scene._loaded = true;
  // Bring the whole scene alive as one instantiation, so creation priorities span all roots.
  std::vector<SceneObject*> roots;
  scene.GetRootObjects(roots);
  _engine.ActivateTrees(roots);
  if (mode == LoadSceneMode::Single || !_active) SetActiveScene(&scene);
  _onSceneLoaded.Raise(scene, mode);
  return &scene;
}

// The scene leaves the list first, so it cannot be picked as the next active one, yet owned keeps
// it alive until the unload listeners have run.
void SceneManager::Unload(Scene& scene) {
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&scene](const auto& s) { return s.get() == &scene; });
  if (it == _scenes.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  _scenes.erase(it);
  if (_active.Get() == &scene || !_active) {
    // Cleared first, so the change event reports null as the previous scene. The earliest loaded
    // scene in the list takes over; with none left, no change event is raised.
    _active = nullptr;
    for (auto& s : _scenes)
      if (s->_loaded) {
        SetActiveScene(s.get());
        break;
      }
  }
  // The scene stays loaded while its hooks run, so what they destroy is deferred, not pulled
  // from under the walk.
  _engine.DestroySceneContents(*owned);
  owned->_loaded = false;
  _onSceneUnloaded.Raise(*owned);
}

// Done is set before the listeners run, so they see the final state. A failed operation keeps the
// progress it had reached.
void SceneManager::Complete(std::shared_ptr<AsyncOperation> op, Scene* scene, bool failed) {
  op->_scene = scene;
  op->_failed = failed;
  op->_progress = failed ? op->_progress : 1;
  op->_done = true;
  op->onCompleted.Raise(*op);
}

void SceneManager::Update() {
  if (_pending.empty()) return;
  Pending& p = _pending.front();
  // With _loadFrames at 3, progress reads 0.3, 0.6 and 0.9 over three calls, and the fourth does
  // the work.
  if (p.framesDone < _loadFrames) {
    ++p.framesDone;
    p.op->_progress = 0.9f * static_cast<float>(p.framesDone) / static_cast<float>(_loadFrames);
    return;
  }
  // Copied out because pop_front destroys the request that p refers to.
  auto op = p.op;
  if (p.unload) {
    Ref<Scene> target = p.unloadTarget;
    _pending.pop_front();
    if (Scene* scene = target.Get(); scene && scene->_loaded) Unload(*scene);
    Complete(op, nullptr, false);
    return;
  }
  // A load held back here stays at the front and blocks the requests behind it, unloads included.
  if (!op->allowSceneActivation) return;
  const std::string name = std::move(p.sceneName);
  const LoadSceneMode mode = p.mode;
  _pending.pop_front();
  const SceneRegistry::Entry* entry = SceneRegistry::Find(name);
  if (!entry) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it was unregistered while loading");
    Complete(op, nullptr, true);
    return;
  }
  Complete(op, Activate(*entry, mode), false);
}

void SceneManager::UnloadEverything() {
  // Queued requests are dropped without completing their operations.
  _pending.clear();
  while (!_scenes.empty()) Unload(*_scenes.back());
  // Emptied last, so persistent objects outlive those of the other scenes.
  if (_persistent) _engine.DestroySceneContents(*_persistent);
}

}  // namespace platform
