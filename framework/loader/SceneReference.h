#pragma once
// A designer-data reference to a scene. The loader uses the build index; the name serves
// lookups and loads by name. The engine registers scenes by build index and name only, so
// the path is kept as text (ToString) and not used to find a scene.

#include <memory>
#include <string>

#include "platform/core/SceneManager.h"

namespace framework::loader {

struct SceneReference {
  int sceneBuildIndex = -1;
  std::string sceneName;
  std::string scenePath;

  const std::string& ToString() const { return scenePath; }

  // The loaded scene with this build index (or, for LoadedSceneByName, name), or null.
  platform::Scene* LoadedSceneByBuildIndex() const;
  platform::Scene* LoadedSceneByName() const;

  std::shared_ptr<platform::AsyncOperation> LoadAsyncByBuildIndex(platform::LoadSceneMode mode) const;
  std::shared_ptr<platform::AsyncOperation> LoadAsyncByName(platform::LoadSceneMode mode) const;
  platform::Scene* LoadByName(platform::LoadSceneMode mode) const;
  // Null when no such scene is loaded.
  std::shared_ptr<platform::AsyncOperation> UnloadAsyncByBuildIndex() const;
  std::shared_ptr<platform::AsyncOperation> UnloadAsyncByName() const;

  template <class V>
  void VisitFields(V& v) {
    v("sceneBuildIndex", sceneBuildIndex);
    v("sceneName", sceneName);
    v("scenePath", scenePath);
  }
};

}  // namespace framework::loader
