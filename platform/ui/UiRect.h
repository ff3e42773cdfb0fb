#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle; the anchor reference point lies between the
// anchors at the pivot's fractions, and the anchored position is the pivot's offset from it. The
// size is the anchors' span of the parent plus the size delta. Rect() is in the element's own
// pivot space (the pivot at the origin), in canvas units.
//
// The rectangle owns its object's local x and y: they are always the anchor reference point plus
// the anchored position, rewritten whenever the rectangle or its parent's size changes. A move
// made through the transform instead (a position tween, SetPosition) is read back into the
// anchored position at the next read or layout. Before the first layout, a non-zero local
// position given to the transform counts as the anchored position unless one was set.
// Local z, rotation and scale are left to the transform.
//
// A root screen-space canvas drives its own rectangle: the whole screen in canvas units, pivot
// in the middle, anchors at (0, 0) and size delta equal to the size.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/RememberedParts.h"

namespace platform {

class Canvas;
class UiLayout;
class VerticalLayoutGroup;

class UiRect : public Component {
public:
  Vec2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 value);
  Vec2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 value);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return _pivot; }
  // Keeps the anchored position, so the rectangle moves around its new pivot.
  void SetPivot(Vec2 value);
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 value);
  Vec2 SizeDelta() const;
  void SetSizeDelta(Vec2 value);
  // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vec2 OffsetMin() const;
  void SetOffsetMin(Vec2 value);
  Vec2 OffsetMax() const;
  void SetOffsetMax(Vec2 value);
  // Everything a layout controller sets at once; the transform follows at the next layout or read.
  void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);
  // Anchors at the parent's corners, offsets zero: the rectangle covers its parent.
  void StretchToParent();

  platform::Rect Rect() const;
  Vec2 Size() const;

  // In screen pixels (origin bottom left), through the parents up to the canvas: its scale
  // factor and every local scale count, rotations do not. Empty outside a canvas, and for a
  // world canvas without a camera to see it.
  platform::Rect ScreenRect() const;
  // The pivot in screen pixels.
  Vec2 ScreenPosition() const;
  // Moves the rectangle so that its pivot lies on the screen point.
  void SetScreenPosition(Vec2 pixels);
  // The pivot in world space: for an overlay canvas world space is screen pixels.
  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& position);
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  void GetWorldCorners(Vec3 (&corners)[4]) const;

  // The nearest enabled canvas on this object or above it, and the root of its tree.
  Canvas* GetCanvas() const;
  Canvas* RootCanvas() const;

  // Rewrites the object's local position from the rectangle (after taking back a transform move).
  void Sync() const;

  // The local rectangle of any object of a UI tree: its UiRect's, the screen for a root
  // screen-space canvas without one, empty otherwise.
  static platform::Rect LocalRectOf(const SceneObject& object);
  // Bumped by every setter that changed a field of any rectangle.
  static uint64_t Changes() { return _changes; }

private:
  friend class UiGeometry;
  friend class UiLayout;
  friend class VerticalLayoutGroup;

  // Bumped by every setter that changed a field: the per-frame layout compares it.
  static inline uint64_t _changes = 0;
  // Notes a change when the fields differ, at the end of a setter, from what they were at its start.
  class ChangeNote;

  // Layout pass entry points, given the parent's local rectangle.
  platform::Rect RectIn(const platform::Rect& parent) const;
  void SyncIn(const platform::Rect& parent) const;
  Vec2 AnchorReference(const platform::Rect& parent) const;
  platform::Rect ParentRect() const;
  const Canvas* DrivingCanvas() const;
  void MirrorCanvas(const Canvas& canvas) const;
  // The same for a canvas of `size` units.
  void MirrorSize(Vec2 size) const;

  mutable Vec2 _anchorMin{0.5f, 0.5f};
  mutable Vec2 _anchorMax{0.5f, 0.5f};
  mutable Vec2 _pivot{0.5f, 0.5f};
  mutable Vec2 _anchoredPosition{0, 0};
  mutable Vec2 _sizeDelta{100, 100};
  bool _positionSet = false;
  // What the last sync wrote, to tell a transform move from a layout change.
  mutable bool _synced = false;
  mutable Vec2 _appliedLocal{0, 0};
  mutable Vec2 _appliedReference{0, 0};
  // The canvas on its object, as GetComponent finds it (every read of the rectangle asks).
  RememberedParts<Canvas, 1> _canvas;
};

}  // namespace platform
