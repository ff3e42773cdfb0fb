#pragma once
// Loading and unloading of scenes, over frames. A load reports progress up to 0.9 while it
// runs; when it may activate, the scene is built, its objects come alive, progress becomes 1,
// onSceneLoaded is raised and the operation completes. Loads run one after another.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Signal.h"

namespace platform {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  bool Failed() const { return _failed; }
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

  Signal<Scene&, LoadSceneMode> onSceneLoaded;
  Signal<Scene&> onSceneUnloaded;
  Signal<Scene*, Scene*> onActiveSceneChanged;

  // Called by the engine once per frame.
  void Update();
  // Unloads every scene, the persistent one included (engine shutdown).
  void UnloadEverything();

private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    const SceneRegistry::Entry* entry = nullptr;
    Ref<Scene> unloadTarget;
    LoadSceneMode mode = LoadSceneMode::Additive;
    bool unload = false;
    int framesDone = 0;
  };
  Scene* Activate(const SceneRegistry::Entry& entry, LoadSceneMode mode);
  void Unload(Scene& scene);
  std::shared_ptr<AsyncOperation> Fail(std::string_view message);

  Engine& _engine;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  Ref<Scene> _active;
  std::deque<Pending> _pending;
  int _loadFrames = 3;
};

}  // namespace platform
