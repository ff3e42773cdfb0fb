/*
 * Turns each pointer callback into a count and a last position, and logs it; the demo's summary
 * handler reads the counts.
 */
#include "app/DemoPointerProbe.h"

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"

namespace app {

void DemoPointerProbe::OnPointerDown(const platform::PointerEvent& e) {
  ++downs;
  lastPosition = e.position;
  platform::Log::Info(fmt::format("Demo: pointer down on {} at ({}, {})", Name(), e.position.x, e.position.y));
}

void DemoPointerProbe::OnPointerDrag(const platform::PointerEvent& e) {
  ++drags;
  lastPosition = e.position;
  // A drag without movement is still counted above but not logged, so a pointer held still does
  // not fill the log.
  if (e.delta == platform::Vec2{0, 0}) return;
  platform::Log::Info(fmt::format("Demo: pointer drag on {} to ({}, {})", Name(), e.position.x, e.position.y));
}

void DemoPointerProbe::OnPointerUp(const platform::PointerEvent& e) {
  ++ups;
  lastPosition = e.position;
  platform::Log::Info(fmt::format("Demo: pointer up on {} at ({}, {})", Name(), e.position.x, e.position.y));
}

}  // namespace app
