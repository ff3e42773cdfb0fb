#pragma once
// The collect animation overlay: a canvas with a UI pool whose icons fly from one rectangle to
// another. Play launches one icon per frame (after the data's initial delay, real time), waits
// the flight duration (game time) after the last one and then calls onEnd. Each icon comes from
// the pool and goes back to it on arrival; disabling the overlay sends every icon in flight back
// at once. The menu manager owns the one overlay (OfMenuManager).

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Canvas.h"

namespace platform {
class UiRect;
}

namespace framework::menus {
class UiPool;
}

namespace framework::vault {

class UiCollectData;
class UiCollectObject;

class UiCollect : public platform::Component {
public:
  // The menu manager's overlay, created on first use; null without a manager or a template.
  static UiCollect* OfMenuManager();

  void Play(std::shared_ptr<const UiCollectData> collectData, float currencyAmount, platform::UiRect* fromUi,
            platform::UiRect* toUi, std::function<void()> onEnd = {}, std::function<void()> onEachObjectMoveEnd = {});
  void Play(std::shared_ptr<const UiCollectData> collectData, int objectsCount, platform::UiRect* fromUi,
            platform::UiRect* toUi, std::function<void()> onEnd = {}, std::function<void()> onEachObjectMoveEnd = {});
  void PrewarmCollect(const UiCollectData& collectData);
  bool CollectWasPrewarmed(const UiCollectData& collectData);
  void SetRenderMode(platform::CanvasRenderMode renderMode);

  const std::vector<platform::Ref<UiCollectObject>>& MovingObjects() const { return _movingObjects; }
  menus::UiPool* Pool();

private:
  void OnStart() override;
  void OnDisable() override;
  platform::Canvas* canvas();
  void CreateObject(const UiCollectData& data, const std::shared_ptr<const UiCollectData>& shared,
                    platform::UiRect* fromUi, platform::UiRect* toUi, const std::function<void()>& onEachObjectMoveEnd);
  void RemoveObject(UiCollectObject* object);
  static platform::Routine PlayRoutine(platform::Ref<UiCollect> self, std::shared_ptr<const UiCollectData> data,
                                       int count, platform::Ref<platform::UiRect> fromUi,
                                       platform::Ref<platform::UiRect> toUi, std::function<void()> onEnd,
                                       std::function<void()> onEachObjectMoveEnd);

  platform::Ref<platform::Canvas> m_canvas;
  platform::Ref<menus::UiPool> m_uiPool;
  std::vector<platform::Ref<UiCollectObject>> _movingObjects;
  platform::CanvasRenderMode _renderMode = platform::CanvasRenderMode::Overlay;
};

}  // namespace framework::vault
