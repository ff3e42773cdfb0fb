/*
 * Stacks children in two passes over the same filtered list: the first counts them and sums their
 * heights, the second hands each its place through SetLayout. The child's transform follows at its
 * next sync.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

UiRect* LaidOutChild(const SceneObject& parent, int index) {
  SceneObject* child = parent.GetChild(index);
  if (!child || !child->ActiveSelf() || child->IsDestroyPending()) return nullptr;
  return child->GetComponent<UiRect>();
}

}  // namespace

void VerticalLayoutGroup::Arrange() { ArrangeIn(UiRect::LocalRectOf(sceneObject())); }

void VerticalLayoutGroup::ArrangeIn(const Rect& own) {
  // Stored before the early return, so a group without children also records its settings.
  _arranged = Current();
  const SceneObject& self = sceneObject();
  const float innerWidth = std::max(0.0f, own.width - padding.left - padding.right);
  const float innerHeight = std::max(0.0f, own.height - padding.top - padding.bottom);

  int count = 0;
  float stacked = 0;
  for (int i = 0; i < self.ChildCount(); ++i)
    if (UiRect* child = LaidOutChild(self, i)) {
      ++count;
      stacked += child->RectIn(own).height;
    }
  if (count == 0) return;
  const float gaps = spacing * static_cast<float>(count - 1);
  // With inner height 300, three children and spacing 15, the gaps take 30 and each child gets 90.
  const float share = std::max(0.0f, (innerHeight - gaps) / static_cast<float>(count));
  if (childControlHeight) stacked = share * static_cast<float>(count);
  const float total = stacked + gaps;

  const float hFraction = ui::HorizontalFraction(childAlignment);
  const float vFraction = ui::VerticalFraction(childAlignment);
  // Counts downwards from the top edge. A stack taller than the inner height makes the difference
  // negative, so any fraction above zero starts it above the padding.
  float y = padding.top + (innerHeight - total) * vFraction;
  for (int i = 0; i < self.ChildCount(); ++i) {
    UiRect* child = LaidOutChild(self, i);
    if (!child) continue;
    const Rect current = child->RectIn(own);
    const Vec2 size{current.width, current.height};
    const float w = childControlWidth ? innerWidth : size.x;
    const float h = childControlHeight ? share : size.y;
    const float x = padding.left + (innerWidth - w) * hFraction;
    const Vec2 pivot = child->Pivot();
    // Coinciding anchors make the size delta the full size. Local y points up, hence the minus: y
    // 10, height 40 and pivot 0.5 give -30.
    child->SetLayout({0, 1}, {0, 1}, {x + w * pivot.x, -(y + h * (1 - pivot.y))}, {w, h});
    y += h + spacing;
  }
}

}  // namespace platform
