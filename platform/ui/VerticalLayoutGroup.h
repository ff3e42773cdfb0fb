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
#include "platform/ui/UiChanges.h"

namespace platform {

struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const UiPadding&) const = default;
};

class VerticalLayoutGroup : public Component {
public:
  // Its settings; each setter that changes one bumps UiChanges.
  float Spacing() const { return _settings.spacing; }
  void SetSpacing(float spacing) { UiChanges::Set(_settings.spacing, spacing); }
  UiPadding Padding() const { return _settings.padding; }
  void SetPadding(const UiPadding& padding) { UiChanges::Set(_settings.padding, padding); }
  UiAlignment ChildAlignment() const { return _settings.childAlignment; }
  void SetChildAlignment(UiAlignment alignment) { UiChanges::Set(_settings.childAlignment, alignment); }
  bool ChildControlWidth() const { return _settings.childControlWidth; }
  void SetChildControlWidth(bool control) { UiChanges::Set(_settings.childControlWidth, control); }
  bool ChildControlHeight() const { return _settings.childControlHeight; }
  void SetChildControlHeight(bool control) { UiChanges::Set(_settings.childControlHeight, control); }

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
  const Settings& Current() const { return _settings; }
  Settings _settings;
  // What the last arrangement used: the per-frame layout arranges again when a setting changed.
  Settings _arranged;
};

}  // namespace platform
