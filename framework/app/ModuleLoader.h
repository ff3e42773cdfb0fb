#pragma once
// Instantiates the start-up modules (object templates) once, and removes them again.

#include <vector>

#include "framework/app/FrameworkSettings.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace framework::app {

class ModuleLoader {
public:
  explicit ModuleLoader(std::vector<Module> modulesToLoad) : _modulesToLoad(std::move(modulesToLoad)) {}
  void LoadAll();
  void UnloadAll();
  bool IsLoaded() const { return _isLoaded; }
  int LoadedCount() const { return static_cast<int>(_loadedModules.size()); }

private:
  std::vector<Module> _modulesToLoad;
  std::vector<std::pair<size_t, platform::Ref<platform::SceneObject>>> _loadedModules;  // module index → instance
  bool _isLoaded = false;
};

}  // namespace framework::app
