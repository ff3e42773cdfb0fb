#pragma once
// Stacks the active children that have a UiRect from the top of its rectangle down, in sibling
// order, `spacing` apart, inside `padding`. Arranged by every layout pass (and before a child's
// rectangle is read through the tree), so children follow additions, removals and activation.
//
// Children get point anchors at the top-left corner. Widths: the inner width when
// childControlWidth, else each child's own width, placed by the horizontal part of
// childAlignment. Heights: an equal share of the inner height when childControlHeight, else each
// child's own height; the stack is placed by the vertical part of childAlignment.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/UiAlignment.h"

namespace platform {

struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const UiPadding&) const = default;
};

class VerticalLayoutGroup : public Component {
public:
  float spacing = 0;
  UiPadding padding;
  UiAlignment childAlignment = UiAlignment::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;

  // Arranges the children now.
  void Arrange();
  // Arranges them inside `own`, this object's local rectangle.
  void ArrangeIn(const Rect& own);

private:
  friend class UiLayout;
  struct Settings {
    float spacing = 0;
    UiPadding padding;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {spacing, padding, childAlignment, childControlWidth, childControlHeight}; }
  // What the last arrangement used: the per-frame layout arranges again when a setting changed.
  Settings _arranged;
};

}  // namespace platform
