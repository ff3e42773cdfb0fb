#include "framework/app/ModuleLoader.h"

#include "platform/core/Engine.h"

namespace framework::app {

void ModuleLoader::LoadAll() {
  if (_isLoaded) return;
  for (size_t i = 0; i < _modulesToLoad.size(); ++i) {
    const Module& m = _modulesToLoad[i];
    if (!m.ShouldBeEnabled()) continue;
    // An empty or unknown template fails for this module only (the template store logs it).
    _loadedModules.emplace_back(i, m.Template().Instantiate(nullptr));
  }
  _isLoaded = true;
}

void ModuleLoader::UnloadAll() {
  for (auto& [index, object] : _loadedModules)
    if (platform::SceneObject* o = object.Get()) platform::Destroy(o);
  _loadedModules.clear();
  _isLoaded = false;
}

}  // namespace framework::app
