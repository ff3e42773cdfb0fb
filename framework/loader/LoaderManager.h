#pragma once
// Turns content descriptions into live content. Every request is recorded; the manager keeps a
// private copy of each description it loads (in load order, listed from the moment its load
// starts) and decides, by the description's UnloadMode, what a request for an id that is
// already loaded does: unload the old copy first, hand back the old copy, or load another one.
// Loads and unloads of scenes run over frames; callers load one scene at a time, since the
// engine's scene-loaded notification does not say which request it answers.
//
// Placed in the start scene; survives scene loads; a second manager destroys itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Singleton.h"
#include "framework/loader/ContentData.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace framework::loader {

class SceneData;

enum class SceneSetupMode : std::int32_t { DISABLE_UNUSED_SCENE = 0, REMOVE_UNUSED_SCENE = 1 };

struct LoadingContentInfos {
  std::shared_ptr<ContentData> contentData;  // the requested description
  std::function<void()> startLoadEvent;
  ContentData::ProgressCallback progressLoadEvent;
  ContentData::FinishLoadCallback finishLoadEvent;
};

class LoaderManager : public app::Singleton<LoaderManager> {
public:
  static constexpr app::SingletonAttribute Attribute{app::KeepAcrossScenesMode::Enable, app::MultipleInstanceMode::Ignore,
                                                     app::AutoCreateMode::Disable, app::DestroyMode::SceneObject};
  using StartLoadCallback = std::function<void()>;
  using ProgressCallback = ContentData::ProgressCallback;
  using FinishLoadCallback = ContentData::FinishLoadCallback;
  using FinishUnloadCallback = ContentData::FinishUnloadCallback;

  // Any callback may be empty.
  void Load(std::shared_ptr<ContentData> contentData, StartLoadCallback onStartLoad = {},
            ProgressCallback onProgressLoad = {}, FinishLoadCallback onFinishLoad = {});
  // `levelData` is one of the loaded copies.
  void Unload(const std::shared_ptr<ContentData>& levelData, FinishUnloadCallback onFinishUnload = {});
  // Unloads every loaded copy, first to last, one after the other; then calls `onFinishUnload`.
  void UnloadAllLevels(std::function<void()> onFinishUnload = {});
  // Lists a copy of scene content that is already present; loads nothing, calls nothing.
  void ManualAddSceneData(const SceneData& data);

  // Both run on the instance; without one they log an error.
  static void SLoad(std::shared_ptr<ContentData> contentData, StartLoadCallback onStartLoad = {},
                    ProgressCallback onProgressLoad = {}, FinishLoadCallback onFinishLoad = {});
  static void SUnload(const std::shared_ptr<ContentData>& levelData, FinishUnloadCallback onFinishUnload = {});

  const std::vector<std::shared_ptr<ContentData>>& GetAllLoadedLevelData() const { return _loadedContents; }
  // The number of load requests received so far.
  int LoadedLevelDataCount() const { return static_cast<int>(_loadingContentsInfo.size()); }
  const std::vector<LoadingContentInfos>& LoadingContentsInfo() const { return _loadingContentsInfo; }

  // The parent of template content: the custom parent when one is used, else this object.
  platform::Transform* TemplatesTransform() const;
  void SetTemplatesParent(platform::SceneObject* parent) { _templatesParent = parent; }
  void SetUseCustomTemplatesParent(bool use) { _useCustomTemplatesParent = use; }
  SceneSetupMode GetSceneSetupMode() const { return _sceneSetupMode; }
  void SetSceneSetupMode(SceneSetupMode mode) { _sceneSetupMode = mode; }

private:
  void AddLevel(const std::shared_ptr<ContentData>& contentData, const StartLoadCallback& onStartLoad,
                ProgressCallback onProgressLoad, FinishLoadCallback onFinishLoad);

  bool _useCustomTemplatesParent = false;
  platform::Ref<platform::SceneObject> _templatesParent;
  SceneSetupMode _sceneSetupMode = SceneSetupMode::REMOVE_UNUSED_SCENE;
  std::vector<std::shared_ptr<ContentData>> _loadedContents;
  std::vector<LoadingContentInfos> _loadingContentsInfo;
};

}  // namespace framework::loader
