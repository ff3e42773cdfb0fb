/*
 * Flies one icon to a UI rectangle in a routine that places it anew each frame from the elapsed
 * real time. MoveTo replaces a flight in progress, and OnDisable ends one early without running
 * the end callbacks. The routine holds icon and target by Ref and tests them again after each
 * wait, since either may be destroyed meanwhile.
 */
#include "framework/vault/UiCollectObject.h"

#include "framework/menus/AnimationService.h"
#include "framework/vault/UiCollectData.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiRect.h"

namespace framework::vault {

void UiCollectObject::MoveTo(platform::UiRect* to, std::shared_ptr<const UiCollectData> data,
                             std::function<void(UiCollectObject*)> onEnd) {
  menus::AnimationService::Stop(_flight);
  if (!data) return;
  _moving = true;
  _flight = menus::AnimationService::Play(
      MoveRoutine(platform::Ref<UiCollectObject>(this), platform::Ref<platform::UiRect>(to), std::move(data),
                  std::move(onEnd)));
}

void UiCollectObject::OnDisable() {
  menus::AnimationService::Stop(_flight);
  _moving = false;
}

platform::Routine UiCollectObject::MoveRoutine(platform::Ref<UiCollectObject> self, platform::Ref<platform::UiRect> to,
                                               std::shared_ptr<const UiCollectData> data,
                                               std::function<void(UiCollectObject*)> onEnd) {
  if (!self) co_return;
  const platform::Vec3 start = self->transform().Position();
  const float sx = data->RollHorizontalShift();
  const float sy = data->RollVerticalShift();
  const float startTime = platform::Time::RealtimeSinceStartup();
  const float duration = data->Duration();
  // Without a target only the shift curves move the icon. If the target is destroyed in flight,
  // its last position read stays the goal.
  platform::Vec3 target = to ? to->transform().Position() : start;
  while (platform::Time::RealtimeSinceStartup() - startTime < duration) {
    if (!self) co_return;
    if (to) target = to->transform().Position();
    // A duration of 0 does not enter the loop, so the divisor is above zero here.
    const float u = (platform::Time::RealtimeSinceStartup() - startTime) / duration;
    const platform::Vec3 position = start + (target - start) * data->MoveCurve().Evaluate(u) +
                                    platform::Vec3{1, 0, 0} * sx * data->HorizontalShiftCurve().Evaluate(u) +
                                    platform::Vec3{0, 1, 0} * sy * data->VerticalShiftCurve().Evaluate(u);
    self->transform().SetPosition(position);
    co_await platform::NextFrame{};
  }
  UiCollectObject* icon = self.Get();
  if (!icon) co_return;
  if (to) target = to->transform().Position();
  icon->transform().SetPosition(target);
  // Flight state is cleared before the callbacks, so one of them can call MoveTo without stopping
  // this routine or losing the new handle.
  icon->_moving = false;
  icon->_flight.Clear();
  if (icon->MoveEnd) icon->MoveEnd();
  // MoveEnd may have destroyed the icon, hence the second test.
  if (onEnd && self) onEnd(self.Get());
}

}  // namespace framework::vault
