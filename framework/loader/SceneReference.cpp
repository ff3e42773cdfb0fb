/*
 * Turns a scene's build index or name into calls on the running engine's scene manager. The
 * manager is fetched afresh through Scenes() on each call; without an engine an error is logged
 * and the result is null, so callers must be ready for null. Index and name are passed on
 * unchecked, including the default index of -1.
 */
#include "framework/loader/SceneReference.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace framework::loader {
namespace {

platform::SceneManager* Scenes() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    platform::Log::Error("[Framework] No engine is running to manage scenes");
    return nullptr;
  }
  return &engine->scenes();
}

// Either argument may be null: no manager or no loaded scene gives a null operation, meaning there
// is nothing to wait for.
std::shared_ptr<platform::AsyncOperation> UnloadIfLoaded(platform::SceneManager* scenes, platform::Scene* scene) {
  return scenes && scene ? scenes->UnloadSceneAsync(scene) : nullptr;
}

}  // namespace

platform::Scene* SceneReference::LoadedSceneByBuildIndex() const {
  platform::SceneManager* scenes = Scenes();
  return scenes ? scenes->GetSceneByBuildIndex(sceneBuildIndex) : nullptr;
}

platform::Scene* SceneReference::LoadedSceneByName() const {
  platform::SceneManager* scenes = Scenes();
  return scenes ? scenes->GetSceneByName(sceneName) : nullptr;
}

std::shared_ptr<platform::AsyncOperation> SceneReference::LoadAsyncByBuildIndex(platform::LoadSceneMode mode) const {
  platform::SceneManager* scenes = Scenes();
  return scenes ? scenes->LoadSceneAsync(sceneBuildIndex, mode) : nullptr;
}

std::shared_ptr<platform::AsyncOperation> SceneReference::LoadAsyncByName(platform::LoadSceneMode mode) const {
  platform::SceneManager* scenes = Scenes();
  return scenes ? scenes->LoadSceneAsync(sceneName, mode) : nullptr;
}

// Unlike the async loads, this returns the scene itself instead of an operation to wait on.
platform::Scene* SceneReference::LoadByName(platform::LoadSceneMode mode) const {
  platform::SceneManager* scenes = Scenes();
  return scenes ? scenes->LoadScene(sceneName, mode) : nullptr;
}

std::shared_ptr<platform::AsyncOperation> SceneReference::UnloadAsyncByBuildIndex() const {
  return UnloadIfLoaded(Scenes(), LoadedSceneByBuildIndex());
}

std::shared_ptr<platform::AsyncOperation> SceneReference::UnloadAsyncByName() const {
  return UnloadIfLoaded(Scenes(), LoadedSceneByName());
}

}  // namespace framework::loader
