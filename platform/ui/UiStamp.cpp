/*
 * Gathers the change counts kept by other classes into one stamp, so two moments can be compared
 * cheaply.
 */
#include "platform/ui/UiStamp.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiChanges.h"
#include "platform/ui/UiRect.h"

namespace platform {

UiStamp UiStamp::Now() {
  return {UiChanges::Count(), UiRect::Changes(), SceneObject::ShapeChanges(), SceneObject::DestroyRequests(),
          Input::DeviceChanges()};
}

}  // namespace platform
