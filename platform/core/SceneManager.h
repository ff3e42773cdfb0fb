#pragma once
// Loading and unloading of scenes, over frames. A load reports progress up to 0.9 while it
// runs; when it may activate (allowSceneActivation), the scene is built, its objects come
// alive, progress becomes 1, onSceneLoaded is raised and the operation completes. An unload
// reports progress up to 0.9 over the same number of frames; then every component of the
// scene is disabled, then destroyed, onSceneUnloaded is raised and the operation completes.
// Operations run one after another, in the order they were asked for; a load waiting for
// activation holds back the ones behind it. A pending load holds its scene by name: a scene
// unregistered meanwhile fails the load with an error.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace platform {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  bool Failed() const { return _failed; }
  // While false, a load stops at 0.9 and does not build its scene.
  bool allowSceneActivation = true;
  // Raised once, when the operation is done.
  Signal<AsyncOperation&> onCompleted;
  Scene* GetScene() const { return _scene.Get(); }

private:
  friend class SceneManager;
  float _progress = 0;
  bool _done = false;
  bool _failed = false;
  Ref<Scene> _scene;
};

class SceneManager {
public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Frames a load spends before it can activate (progress climbs in equal steps to 0.9).
  void SetLoadFrames(int frames) { _loadFrames = frames < 1 ? 1 : frames; }

  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  // Builds and loads at once (tests, start-up).
  Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // An empty loaded scene (tests, runtime-made content).
  Scene& CreateScene(std::string name);

  Scene* GetActiveScene() const { return _active.Get(); }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  int SceneCount() const { return static_cast<int>(_scenes.size()); }
  Scene* GetSceneAt(int index) const;
  // The scene of objects kept across scene loads; not counted among the loaded scenes.
  Scene& PersistentScene() { return *_persistent; }
  // Moves a root object to the persistent scene; a child is left where it is (with a warning).
  void DontDestroyOnLoad(SceneObject& object);
  // Moves a root object (and its tree, as it is) into another scene, the persistent one
  // included; a child or an object already there is left alone.
  void MoveObjectToScene(SceneObject& object, Scene& scene);

  Sink<Scene&, LoadSceneMode>& onSceneLoaded = _onSceneLoaded;
  Sink<Scene&>& onSceneUnloaded = _onSceneUnloaded;
  Sink<Scene*, Scene*>& onActiveSceneChanged = _onActiveSceneChanged;

  // Called by the engine once per frame.
  void Update();
  // Unloads every scene, the persistent one included (engine shutdown).
  void UnloadEverything();

private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::string sceneName;
    Ref<Scene> unloadTarget;
    LoadSceneMode mode = LoadSceneMode::Additive;
    bool unload = false;
    int framesDone = 0;
  };
  // By value: a builder may register scenes and so move the registry's entries.
  Scene* Activate(SceneRegistry::Entry entry, LoadSceneMode mode);
  void Complete(std::shared_ptr<AsyncOperation> op, Scene* scene, bool failed);
  void Unload(Scene& scene);
  std::shared_ptr<AsyncOperation> Fail(std::string_view message);

  Engine& _engine;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  Ref<Scene> _active;
  std::deque<Pending> _pending;
  int _loadFrames = 3;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  Signal<Scene&, LoadSceneMode> _onSceneLoaded;
  Signal<Scene&> _onSceneUnloaded;
  Signal<Scene*, Scene*> _onActiveSceneChanged;
};

}  // namespace platform
