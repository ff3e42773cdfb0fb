/*
 * Carries load and unload requests from a description to its listed copy. Load records the request
 * and looks for a listed copy with the same id; then it returns that copy, unloads it first, or
 * goes straight to AddLevel, which clones, lists and starts the load. Unload takes a copy off the
 * list only once its content reports that it has finished. Callbacks that may run later reach the
 * manager through a Ref and skip its work when that yields null.
 */
#include "framework/loader/LoaderManager.h"

#include <algorithm>

#include "framework/loader/SceneData.h"
#include "platform/base/Log.h"

namespace framework::loader {

void LoaderManager::Load(std::shared_ptr<ContentData> contentData, StartLoadCallback onStartLoad,
                         ProgressCallback onProgressLoad, FinishLoadCallback onFinishLoad) {
  // Recorded before any decision, so ignored and null requests count too. The callbacks are copied
  // here because they are still needed below.
  _loadingContentsInfo.push_back({contentData, onStartLoad, onProgressLoad, onFinishLoad});

  std::shared_ptr<ContentData> existing;
  if (contentData) {
    // The list is in load order, so when several copies share an id, the oldest one is found.
    for (const auto& loaded : _loadedContents)
      if (loaded->Id() == contentData->Id()) {
        existing = loaded;
        break;
      }
  }
  if (existing) {
    switch (contentData->UnloadMode()) {
      case LoadingMode::IgnoreIfAlreadyLoaded:
        // No load begins here, so the start callback is not called.
        if (onFinishLoad) onFinishLoad(existing);
        return;
      case LoadingMode::AlwaysUnloadBefore: {
        platform::Ref<LoaderManager> self(this);
        // The new load is started from the unload's completion, so the old copy is off the list
        // before its replacement is added.
        Unload(existing, [self, contentData, onStartLoad = std::move(onStartLoad),
                          onProgressLoad = std::move(onProgressLoad),
                          onFinishLoad = std::move(onFinishLoad)](const std::string&) {
          if (LoaderManager* manager = self.Get()) manager->AddLevel(contentData, onStartLoad, onProgressLoad, onFinishLoad);
        });
        return;
      }
      case LoadingMode::AllowMultipleInstance:
        break;
    }
  }
  AddLevel(contentData, onStartLoad, std::move(onProgressLoad), std::move(onFinishLoad));
}

void LoaderManager::AddLevel(const std::shared_ptr<ContentData>& contentData, const StartLoadCallback& onStartLoad,
                             ProgressCallback onProgressLoad, FinishLoadCallback onFinishLoad) {
  if (onStartLoad) onStartLoad();
  if (!contentData) {
    platform::Log::Error("Content data is null");
    return;
  }
  std::shared_ptr<ContentData> copy = contentData->Clone();
  copy->SetName(StripCloneSuffix(contentData->Name()));
  // Listed before loading starts, so the copy is already present if a callback looks at the list
  // during the load.
  _loadedContents.push_back(copy);
  copy->LoadContent(std::move(onProgressLoad), std::move(onFinishLoad), contentData->AutoActiveWhenLoaded());
}

void LoaderManager::Unload(const std::shared_ptr<ContentData>& levelData, FinishUnloadCallback onFinishUnload) {
  if (!levelData) {
    platform::Log::Error("[Framework] Cannot unload a null content data");
    return;
  }
  platform::Ref<LoaderManager> self(this);
  levelData->UnloadContent([self, levelData, onFinishUnload = std::move(onFinishUnload)](const std::string& id) {
    if (LoaderManager* manager = self.Get()) {
      auto& loaded = manager->_loadedContents;
      // Compares pointers rather than ids, since AllowMultipleInstance lets several copies share
      // one id.
      auto it = std::find(loaded.begin(), loaded.end(), levelData);
      if (it != loaded.end()) loaded.erase(it);
    }
    // Runs after the removal, which lets a caller start the next load or unload against an
    // up-to-date list.
    if (onFinishUnload) onFinishUnload(id);
  });
}

void LoaderManager::UnloadAllLevels(std::function<void()> onFinishUnload) {
  if (_loadedContents.empty()) {
    if (onFinishUnload) onFinishUnload();
    return;
  }
  platform::Ref<LoaderManager> self(this);
  // Each completion calls this method again, and Unload has removed the finished copy by then, so
  // the front is the next one. For A, B, C the list shrinks to B, C, then C, then nothing, and the
  // empty case calls the final callback.
  Unload(_loadedContents.front(), [self, onFinishUnload](const std::string&) {
    if (LoaderManager* manager = self.Get()) manager->UnloadAllLevels(onFinishUnload);
  });
}

void LoaderManager::ManualAddSceneData(const SceneData& data) {
  std::shared_ptr<ContentData> copy = data.Clone();
  copy->SetName(data.Name());
  // Goes on the list without a recorded request, so LoadedLevelDataCount does not change.
  _loadedContents.push_back(std::move(copy));
}

void LoaderManager::SLoad(std::shared_ptr<ContentData> contentData, StartLoadCallback onStartLoad,
                          ProgressCallback onProgressLoad, FinishLoadCallback onFinishLoad) {
  LoaderManager* manager = Instance();
  if (!manager) {
    platform::Log::Error("[Framework] No LoaderManager to load content");
    return;
  }
  manager->Load(std::move(contentData), std::move(onStartLoad), std::move(onProgressLoad), std::move(onFinishLoad));
}

void LoaderManager::SUnload(const std::shared_ptr<ContentData>& levelData, FinishUnloadCallback onFinishUnload) {
  LoaderManager* manager = Instance();
  if (!manager) {
    platform::Log::Error("[Framework] No LoaderManager to unload content");
    return;
  }
  manager->Unload(levelData, std::move(onFinishUnload));
}

platform::Transform* LoaderManager::TemplatesTransform() const {
  if (_useCustomTemplatesParent) {
    platform::SceneObject* parent = _templatesParent.Get();
    // A custom parent that is unset or gone gives null; it does not fall back to this object's
    // transform.
    return parent ? &parent->transform() : nullptr;
  }
  return &transform();
}

}  // namespace framework::loader
