/*
 * Arranges children in two passes: the first counts them and adds up their heights, the second
 * gives each its place through UiRect::SetLayout. Positions are measured downward from the top
 * edge and negated when stored.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// Both passes choose children through this, so the count and the placing agree.
UiRect* LaidOutChild(const SceneObject& parent, int index) {
  SceneObject* child = parent.GetChild(index);
  if (!child || !child->ActiveSelf() || child->IsDestroyPending()) return nullptr;
  return child->GetComponent<UiRect>();
}

}  // namespace

void VerticalLayoutGroup::Arrange() { ArrangeIn(UiRect::LocalRectOf(sceneObject())); }

void VerticalLayoutGroup::ArrangeIn(const Rect& own) {
  // Recorded before the early return, so a group without children also remembers its settings.
  _arranged = Current();
  const SceneObject& self = sceneObject();
  const float innerWidth = std::max(0.0f, own.width - _settings.padding.left - _settings.padding.right);
  const float innerHeight = std::max(0.0f, own.height - _settings.padding.top - _settings.padding.bottom);

  int count = 0;
  float stacked = 0;
  for (int i = 0; i < self.ChildCount(); ++i)
    if (UiRect* child = LaidOutChild(self, i)) {
      ++count;
      stacked += child->RectIn(own).height;
    }
  if (count == 0) return;
  const float gaps = _settings.spacing * static_cast<float>(count - 1);
  // Inner height 100, three children and spacing 5 leave gaps of 10 and a share of 30 each.
  const float share = std::max(0.0f, (innerHeight - gaps) / static_cast<float>(count));
  if (_settings.childControlHeight) stacked = share * static_cast<float>(count);
  const float total = stacked + gaps;

  const float hFraction = ui::HorizontalFraction(_settings.childAlignment);
  const float vFraction = ui::VerticalFraction(_settings.childAlignment);
  // A stack taller than the inner height makes the slack negative, so unless aligned to the top it
  // starts above the padding.
  float y = _settings.padding.top + (innerHeight - total) * vFraction;
  for (int i = 0; i < self.ChildCount(); ++i) {
    UiRect* child = LaidOutChild(self, i);
    if (!child) continue;
    const Rect current = child->RectIn(own);
    const Vec2 size{current.width, current.height};
    const float w = _settings.childControlWidth ? innerWidth : size.x;
    const float h = _settings.childControlHeight ? share : size.y;
    const float x = _settings.padding.left + (innerWidth - w) * hFraction;
    const Vec2 pivot = child->Pivot();
    // With y = 10, h = 40 and pivot 0.5 the pivot lies at -30. Point anchors make the size delta
    // the whole size, so the next pass reads the same size back.
    child->SetLayout({0, 1}, {0, 1}, {x + w * pivot.x, -(y + h * (1 - pivot.y))}, {w, h});
    y += h + _settings.spacing;
  }
}

}  // namespace platform
