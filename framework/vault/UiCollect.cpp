/*
 * Runs icon flights as a coroutine on the animation service. Play fixes the icon count and starts
 * PlayRoutine, which calls CreateObject once per frame; that takes an icon from the pool, starts
 * its flight and lists it in _movingObjects. When the icon arrives, RemoveObject gives it back to
 * the pool and takes it off the list, while OnDisable clears the same list in one go. The overlay,
 * the rectangles and the icons can die during a flight, so the routine and the callbacks hold them
 * by Ref.
 */
#include "framework/vault/UiCollect.h"

#include <algorithm>

#include "framework/menus/AnimationService.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/ScreenSpaceCamera.h"
#include "framework/menus/UiPool.h"
#include "framework/vault/UiCollectData.h"
#include "framework/vault/UiCollectObject.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiRect.h"

namespace framework::vault {

UiCollect* UiCollect::OfMenuManager() {
  menus::MenuManager* manager = menus::MenuManager::Instance();
  platform::SceneObject* overlay = manager ? manager->UiCollectOverlay() : nullptr;
  return overlay ? overlay->GetComponent<UiCollect>() : nullptr;
}

// Looked up on first use, and again if the cached canvas has died.
platform::Canvas* UiCollect::canvas() {
  if (!m_canvas) m_canvas.Reset(GetComponent<platform::Canvas>());
  return m_canvas.Get();
}

menus::UiPool* UiCollect::Pool() {
  if (!m_uiPool) m_uiPool.Reset(GetComponent<menus::UiPool>());
  return m_uiPool.Get();
}

void UiCollect::OnStart() {
  platform::Canvas* own = canvas();
  if (!own) return;
  if (menus::ScreenSpaceCamera* ui = menus::ScreenSpaceCamera::Instance())
    if (platform::Camera* camera = ui->GetCamera()) own->SetWorldCamera(camera);
  // Recorded from the canvas itself, so the comparison in SetRenderMode starts from the canvas's
  // real mode and not from the field's default.
  _renderMode = own->RenderMode();
}

void UiCollect::SetRenderMode(platform::CanvasRenderMode renderMode) {
  if (renderMode == _renderMode) return;
  _renderMode = renderMode;
  if (platform::Canvas* own = canvas()) own->SetRenderMode(renderMode);
}

void UiCollect::PrewarmCollect(const UiCollectData& collectData) {
  if (collectData.PrewarmObjectsCount() <= 0) return;
  if (menus::UiPool* pool = Pool()) pool->PrewarmPool(collectData.Template(), collectData.PrewarmObjectsCount());
}

bool UiCollect::CollectWasPrewarmed(const UiCollectData& collectData) {
  menus::UiPool* pool = Pool();
  return pool && pool->PoolExists(collectData.Template());
}

// A float second argument is a currency amount, an int is an icon count. With the default data
// ranges, 505 lies halfway between 10 and 1000 and so gives 55 icons, halfway between 10 and 100.
void UiCollect::Play(std::shared_ptr<const UiCollectData> collectData, float currencyAmount, platform::UiRect* fromUi,
                     platform::UiRect* toUi, std::function<void()> onEnd, std::function<void()> onEachObjectMoveEnd) {
  // Read in its own statement: inside the call below, collectData could already have been moved
  // from when the count is taken.
  const int count = collectData ? collectData->GetObjectsCount(currencyAmount) : 0;
  Play(std::move(collectData), count, fromUi, toUi, std::move(onEnd), std::move(onEachObjectMoveEnd));
}

void UiCollect::Play(std::shared_ptr<const UiCollectData> collectData, int objectsCount, platform::UiRect* fromUi,
                     platform::UiRect* toUi, std::function<void()> onEnd, std::function<void()> onEachObjectMoveEnd) {
  if (!collectData) return;
  // As with null data, onEnd is not called when the template is unset.
  if (!collectData->Template().IsSet()) {
    platform::Log::Error("The collect data has no icon template \"" + collectData->Template().name + "\"; nothing flies");
    return;
  }
  transform().SetAsLastSibling();
  // A negative count becomes 0. With 0 icons the routine still waits out the delay and the
  // duration, then calls onEnd.
  menus::AnimationService::Play(PlayRoutine(platform::Ref<UiCollect>(this), std::move(collectData),
                                            std::clamp(objectsCount, 0, UiCollectData::kMaxObjects),
                                            platform::Ref<platform::UiRect>(fromUi), platform::Ref<platform::UiRect>(toUi),
                                            std::move(onEnd), std::move(onEachObjectMoveEnd)));
}

// Static, with parameters taken by value: the coroutine keeps its own copies across suspensions,
// when Play has long returned and the overlay may be gone.
platform::Routine UiCollect::PlayRoutine(platform::Ref<UiCollect> self, std::shared_ptr<const UiCollectData> data,
                                         int count, platform::Ref<platform::UiRect> fromUi,
                                         platform::Ref<platform::UiRect> toUi, std::function<void()> onEnd,
                                         std::function<void()> onEachObjectMoveEnd) {
  if (data->InitialDelay() > 0) co_await platform::WaitRealSeconds{data->InitialDelay()};
  for (int i = 0; i < count; ++i) {
    // Read again on each pass, since the overlay can be destroyed between frames. The routine then
    // ends without calling onEnd.
    UiCollect* collect = self.Get();
    if (!collect) co_return;
    collect->CreateObject(*data, data, fromUi.Get(), toUi.Get(), onEachObjectMoveEnd);
    co_await platform::NextFrame{};
  }
  co_await platform::WaitSeconds{data->Duration()};
  if (onEnd) onEnd();
}

void UiCollect::CreateObject(const UiCollectData& data, const std::shared_ptr<const UiCollectData>& shared,
                             platform::UiRect* fromUi, platform::UiRect* toUi,
                             const std::function<void()>& onEachObjectMoveEnd) {
  menus::UiPool* pool = Pool();
  platform::SceneObject* object = pool ? pool->Create(data.Template()) : nullptr;
  if (!object) return;
  UiCollectObject* icon = object->GetComponent<UiCollectObject>();
  if (!icon) {
    platform::Assert::Fail("The collect icon " + data.Template().name + " has no UiCollectObject");
    pool->Remove(object);
    return;
  }
  if (fromUi) object->transform().SetPosition(fromUi->transform().Position());
  icon->MoveEnd = onEachObjectMoveEnd;
  // The flight runs on the animation service and can finish after this overlay is gone, so the
  // callback holds a Ref and not a bare this.
  platform::Ref<UiCollect> self(this);
  icon->MoveTo(toUi, shared, [self](UiCollectObject* arrived) {
    if (UiCollect* collect = self.Get()) collect->RemoveObject(arrived);
  });
  _movingObjects.emplace_back(icon);
}

void UiCollect::RemoveObject(UiCollectObject* object) {
  if (!object) return;
  // The icon will be reused, so it must not carry this flight's callback, or what that callback
  // captured, into the pool.
  object->MoveEnd = nullptr;
  if (menus::UiPool* pool = Pool()) pool->Remove(&object->sceneObject());
  // Also sweeps out entries whose icon has died without arriving.
  std::erase_if(_movingObjects, [object](const platform::Ref<UiCollectObject>& m) { return !m || m.Get() == object; });
}

void UiCollect::OnDisable() {
  std::vector<platform::Ref<UiCollectObject>> flying;
  // The list is emptied before the loop, so a change to _movingObjects while icons are being
  // removed cannot disturb the iteration.
  flying.swap(_movingObjects);
  menus::UiPool* pool = Pool();
  for (const platform::Ref<UiCollectObject>& entry : flying) {
    UiCollectObject* icon = entry.Get();
    if (!icon) continue;
    // Cleared before the icon goes back, so a flight cut short does not report an arrival.
    icon->MoveEnd = nullptr;
    if (pool) pool->Remove(&icon->sceneObject());
  }
}

}  // namespace framework::vault
