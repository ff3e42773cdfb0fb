#pragma once
// A description that loads a scene additively, next to the persistent start scene. The load
// runs over frames on the timed-routine service: progress is reported every frame as the
// engine's progress scaled so that 0.9 reads as 1, for at least MIN_DELAY_TO_LOAD seconds when
// someone listens to it; the content is then the first active SceneContent among the scene's
// roots, in root order.

#include <memory>
#include <string>
#include <string_view>

#include "framework/loader/ContentData.h"
#include "framework/loader/SceneReference.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace framework::loader {

class SceneData : public ContentDataKind<SceneData> {
public:
  static constexpr std::string_view KindName = "SceneData";
  static constexpr float MIN_DELAY_TO_LOAD = 0.3f;

  bool ShouldBeActiveScene() const { return _shouldBeActiveScene; }
  void SetShouldBeActiveScene(bool active) { _shouldBeActiveScene = active; }
  const SceneReference& GetSceneReference() const { return _sceneReference; }
  void SetSceneReference(SceneReference reference) { _sceneReference = std::move(reference); }

  bool IsLoaded() const { return _isLoaded; }
  // The scene this copy loaded, while it is loaded.
  platform::Scene* LoadedScene() const { return _scene.Get(); }

  template <class V>
  void VisitFields(V& v) {
    ContentData::VisitFields(v);
    v("_shouldBeActiveScene", _shouldBeActiveScene);
    v("_sceneReference", _sceneReference);
  }

protected:
  // Called once the content is found and set up, before the finish callback.
  virtual void OnLevelCreated(Content& /*level*/) {}

private:
  void Load(ProgressCallback onProgress, FinishLoadCallback onFinish, bool autoActive) override;
  void Unload(FinishUnloadCallback onFinish) override;

  static platform::Routine LoadRoutine(std::weak_ptr<SceneData> weakSelf, ProgressCallback onProgress);
  static platform::Routine UnloadRoutine(std::shared_ptr<platform::AsyncOperation> operation, std::string id,
                                         FinishUnloadCallback onFinish);
  void OnSceneFinishedLoading(platform::Scene& scene);
  void OnSceneLoaded();

  bool _shouldBeActiveScene = false;
  SceneReference _sceneReference;

  std::shared_ptr<platform::AsyncOperation> _operation;
  FinishLoadCallback _finishCallback;
  bool _autoActive = true;
  bool _isLoaded = false;
  platform::Ref<platform::Scene> _scene;
};

}  // namespace framework::loader
