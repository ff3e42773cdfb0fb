/*
 * Looks up its own rectangle and the canvas's on first use, caches both, and copies size and
 * position in Fit; a failed lookup is tried again on the next call.
 */
#include "framework/menus/FullScreenUi.h"

#include "platform/ui/Canvas.h"

namespace framework::menus {

platform::UiRect* FullScreenUi::UiRect() {
  if (!m_rect) m_rect.Reset(GetComponent<platform::UiRect>());
  return m_rect.Get();
}

platform::UiRect* FullScreenUi::Copy() {
  if (!m_copy) {
    platform::SceneObject* parent = sceneObject().Parent();
    // Searching from the parent skips a canvas on this object itself.
    platform::Canvas* canvas = parent ? parent->GetComponentInParent<platform::Canvas>() : nullptr;
    m_copy.Reset(canvas ? canvas->GetComponent<platform::UiRect>() : nullptr);
  }
  return m_copy.Get();
}

void FullScreenUi::Fit() {
  platform::UiRect* rect = UiRect();
  platform::UiRect* copy = Copy();
  if (!rect || !copy) return;
  rect->SetSizeDelta(copy->SizeDelta());
  rect->SetWorldPosition(copy->WorldPosition());
}

}  // namespace framework::menus
