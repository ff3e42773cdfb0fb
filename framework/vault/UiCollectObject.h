#pragma once
// One flying icon of a collect animation. MoveTo flies it from where it is to a target
// rectangle over the data's duration (real time), along the move curve plus a sideways and a
// vertical offset rolled once per flight; the target is read every frame, so a moving target is
// followed. On arrival it sits on the target, then MoveEnd and the flight's own end run.

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class UiRect;
}

namespace framework::vault {

class UiCollectData;

class UiCollectObject : public platform::Component {
public:
  std::function<void()> MoveEnd;

  // The flight runs on the animation service's object; `data` must outlive it.
  void MoveTo(platform::UiRect* to, std::shared_ptr<const UiCollectData> data,
              std::function<void(UiCollectObject*)> onEnd);
  bool IsMoving() const { return _moving; }

private:
  static platform::Routine MoveRoutine(platform::Ref<UiCollectObject> self, platform::Ref<platform::UiRect> to,
                                       std::shared_ptr<const UiCollectData> data,
                                       std::function<void(UiCollectObject*)> onEnd);
  void OnDisable() override;

  bool _moving = false;
  platform::RoutineHandle _flight;
};

}  // namespace framework::vault
