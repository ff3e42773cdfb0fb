/*
 * Instantiates a template and ties its TemplateContent to this description within one call, then
 * destroys the instance again on unload. A load that fails logs an error and returns without
 * calling the finish callback.
 */
#include "framework/loader/TemplateData.h"

#include "framework/loader/LoaderManager.h"
#include "framework/loader/TemplateContent.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace framework::loader {

void TemplateData::Load(ProgressCallback, FinishLoadCallback onFinish, bool autoActive) {
  // Stays null without a manager or templates transform, and the template is then instantiated
  // with a null parent.
  platform::SceneObject* parent = nullptr;
  if (LoaderManager* manager = LoaderManager::Instance())
    if (platform::Transform* templates = manager->TemplatesTransform()) parent = &templates->Owner();
  platform::SceneObject* instance = _templateRef.Instantiate(parent);
  if (!instance) {
    platform::Log::Error("[Framework] Template \"" + _templateRef.name + "\" of content \"" + Id() +
                         "\" could not be instantiated");
    return;
  }
  auto* content = instance->GetComponent<TemplateContent>();
  if (!content) {
    platform::Log::Error("Content does not exist in template " + _templateRef.name);
    platform::Destroy(instance);
    return;
  }
  SetContent(content);
  instance->SetName(StripCloneSuffix(instance->Name()));
  std::shared_ptr<ContentData> self = weak_from_this().lock();
  content->SetContentData(self);
  if (onFinish) onFinish(self);
  // The content is looked up again because the callback may have unloaded it.
  if (autoActive)
    if (Content* live = GetContent()) live->SetActive(true);
}

void TemplateData::Unload(FinishUnloadCallback onFinish) {
  if (Content* content = GetContent()) {
    content->sceneObject().SetActive(false);
    platform::Destroy(&content->sceneObject());
  }
  // Copied first, so the id passed on does not depend on this object during the callback.
  const std::string id = Id();
  if (onFinish) onFinish(id);
}

}  // namespace framework::loader
