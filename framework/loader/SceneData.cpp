/*
 * Loads a scene over several frames and links the content found in it to this description. Load
 * starts the engine operation and a routine that waits for it; meanwhile the scene-loaded
 * notification records the scene and sets _isLoaded. Once both have happened, OnSceneLoaded sets
 * up the content and calls the finish callback. The load routine holds the description weakly and
 * ends when it is gone, while the unload routine works on its own values alone.
 */
#include "framework/loader/SceneData.h"

#include <algorithm>
#include <vector>

#include "framework/app/TimedRoutineService.h"
#include "framework/loader/SceneContent.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace framework::loader {
namespace {

// The result is empty when no shared_ptr owns the object, which Load checks for.
std::weak_ptr<SceneData> WeakSelf(SceneData& data) {
  return std::static_pointer_cast<SceneData>(data.weak_from_this().lock());
}

}  // namespace

void SceneData::Load(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) {
  std::weak_ptr<SceneData> self = WeakSelf(*this);
  if (self.expired()) {
    platform::Log::Error("[Framework] Scene content \"" + Id() + "\" can only be loaded as a shared copy");
    return;
  }
  _operation = _sceneReference.LoadAsyncByBuildIndex(platform::LoadSceneMode::Additive);
  _finishCallback = std::move(onFinish);
  _autoActive = autoActive;
  // Cleared before the routine starts, because a flag left from an earlier load would let it go on
  // before the new scene is known.
  _isLoaded = false;
  _scene = nullptr;
  app::TimedRoutineService::Start(LoadRoutine(std::move(self), std::move(onProgress)));
}

platform::Routine SceneData::LoadRoutine(std::weak_ptr<SceneData> weakSelf, ProgressCallback onProgress) {
  // Held in the routine's frame: a stopped routine leaves no handler behind.
  platform::ScopedConnection subscription;
  if (platform::Engine* engine = platform::Engine::Current()) {
    // Takes the first notification without checking its scene, so only one scene may be loading at
    // a time. The subscription can be captured by reference because the connection ends with it.
    subscription = engine->scenes().onSceneLoaded.Subscribe(
        [weakSelf, &subscription](platform::Scene& scene, platform::LoadSceneMode) {
          if (auto self = weakSelf.lock()) self->OnSceneFinishedLoading(scene);
          subscription.Reset();
        });
  }

  const float minimumDuration = onProgress ? MIN_DELAY_TO_LOAD : 0.0f;
  float timer = 0;
  std::shared_ptr<platform::AsyncOperation> operation;
  {
    // The strong pointer stays inside this block so that the routine does not keep the description
    // alive between frames.
    auto self = weakSelf.lock();
    if (!self) co_return;
    operation = self->_operation;
  }
  // Since timer starts at 0 and the test includes equality, the body runs at least once, even
  // without a minimum duration.
  while (!(operation == nullptr || operation->IsDone()) || timer <= minimumDuration) {
    if (onProgress) {
      const float progress = operation ? operation->Progress() : 0.0f;
      // An engine progress of 0.45 is reported as 0.5, and 0.9 or more as 1.
      onProgress(std::clamp(progress / 0.9f, 0.0f, 1.0f));
    }
    co_await platform::NextFrame{};
    timer += platform::Time::DeltaTime();
    if (weakSelf.expired()) co_return;
  }
  // A null operation counts as finished in the loop above, so it is sorted out here together with
  // a failed one.
  if (!operation || operation->Failed()) {
    if (auto self = weakSelf.lock())
      platform::Log::Error("[Framework] The scene of content \"" + self->Id() + "\" could not be loaded");
    co_return;
  }

  // The operation being done does not prove that the notification has arrived, so this waits for
  // the flag set by the handler.
  while (true) {
    {
      auto self = weakSelf.lock();
      if (!self) co_return;
      if (self->_isLoaded) {
        self->OnSceneLoaded();
        co_return;
      }
    }
    co_await platform::NextFrame{};
  }
}

void SceneData::OnSceneFinishedLoading(platform::Scene& scene) {
  _isLoaded = true;
  _scene = &scene;
  if (_shouldBeActiveScene)
    if (platform::Engine* engine = platform::Engine::Current()) engine->scenes().SetActiveScene(&scene);
}

void SceneData::OnSceneLoaded() {
  // Frames may have passed since the notification, so the scene is read through its reference
  // again and checked for null.
  platform::Scene* scene = _scene.Get();
  SceneContent* content = nullptr;
  if (scene) {
    std::vector<platform::SceneObject*> roots;
    scene->GetRootObjects(roots);
    for (platform::SceneObject* root : roots)
      if ((content = root->GetComponentInChildren<SceneContent>())) break;
  }
  if (!content) {
    platform::Log::Error("Content does not exist in scene " + (scene ? scene->Name() : std::string()));
    return;
  }
  std::shared_ptr<ContentData> self = shared_from_this();
  content->sceneObject().SetName(StripCloneSuffix(content->sceneObject().Name()));
  // Linking and activation come before OnLevelCreated and the finish callback, so both see content
  // that is already set up.
  content->SetContentData(self);
  SetContent(content);
  content->SetActive(_autoActive);
  OnLevelCreated(*content);
  // Calling a local copy lets the callback start another load, which replaces _finishCallback,
  // without destroying the function that is running.
  FinishLoadCallback onFinish = _finishCallback;
  if (onFinish) onFinish(self);
}

void SceneData::Unload(FinishUnloadCallback onFinish) {
  // This copy's own scene when it loaded one; a scene registered by hand is found by index.
  std::shared_ptr<platform::AsyncOperation> operation;
  if (platform::Scene* scene = _scene.Get()) {
    if (platform::Engine* engine = platform::Engine::Current()) operation = engine->scenes().UnloadSceneAsync(scene);
  } else {
    operation = _sceneReference.UnloadAsyncByBuildIndex();
  }
  _operation = operation;
  _isLoaded = false;
  app::TimedRoutineService::Start(UnloadRoutine(std::move(operation), Id(), std::move(onFinish)));
}

// Takes the id by value, so the description may be gone before the unload ends. A null operation
// skips the wait, and the callback still runs.
platform::Routine SceneData::UnloadRoutine(std::shared_ptr<platform::AsyncOperation> operation, std::string id,
                                           FinishUnloadCallback onFinish) {
  while (operation && !operation->IsDone()) co_await platform::NextFrame{};
  if (onFinish) onFinish(id);
}

}  // namespace framework::loader
