/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle, and keeps the object's
 * local x and y in step with them. Most setters run Sync twice: the first takes back a move made
 * through the transform, the second writes the transform from the changed fields. Sizes are worked
 * out upward through Rect and ParentRect, while SyncIn does the reading back and writing for one
 * rectangle. Reads may call Sync as well, so the fields it updates are mutable.
 */
#include "platform/ui/UiRect.h"

#include "platform/base/StableMath.h"

#include <cmath>
#include <span>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

// Copies the fields when built and compares them when destroyed. Setters declare it before their
// first Sync, so a transform move taken back by that Sync counts as a change, while setting equal
// values does not.
class UiRect::ChangeNote {
public:
  explicit ChangeNote(const UiRect& rect)
      : _rect(rect), _anchorMin(rect._anchorMin), _anchorMax(rect._anchorMax), _pivot(rect._pivot),
        _anchoredPosition(rect._anchoredPosition), _sizeDelta(rect._sizeDelta), _positionSet(rect._positionSet) {}
  ChangeNote(const ChangeNote&) = delete;
  ChangeNote& operator=(const ChangeNote&) = delete;
  ~ChangeNote() {
    if (_rect._anchorMin != _anchorMin || _rect._anchorMax != _anchorMax || _rect._pivot != _pivot ||
        _rect._anchoredPosition != _anchoredPosition || _rect._sizeDelta != _sizeDelta ||
        _rect._positionSet != _positionSet)
      ++_changes;
  }

private:
  const UiRect& _rect;
  const Vec2 _anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta;
  const bool _positionSet;
};

void UiRect::SetAnchorMin(Vec2 value) { SetAnchors(value, _anchorMax); }
void UiRect::SetAnchorMax(Vec2 value) { SetAnchors(_anchorMin, value); }

// The anchored position stays and the transform moves. In a parent running from x = -100 to 100,
// going from anchors 0.5 to 0 shifts the reference from 0 to -100, so a position of 10 takes local
// x from 10 to -90.
void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  const ChangeNote note(*this);
  Sync();
  _anchorMin = min;
  _anchorMax = max;
  Sync();
}

void UiRect::SetPivot(Vec2 value) {
  const ChangeNote note(*this);
  Sync();
  _pivot = value;
  Sync();
}

Vec2 UiRect::AnchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

void UiRect::SetAnchoredPosition(Vec2 value) {
  const ChangeNote note(*this);
  Sync();
  _anchoredPosition = value;
  _positionSet = true;
  Sync();
}

Vec2 UiRect::SizeDelta() const {
  // SyncIn never touches the size delta, so only a canvas-driven rectangle needs refreshing first.
  if (DrivingCanvas()) Sync();
  return _sizeDelta;
}

void UiRect::SetSizeDelta(Vec2 value) {
  const ChangeNote note(*this);
  Sync();
  _sizeDelta = value;
  Sync();
}

Vec2 UiRect::OffsetMin() const {
  Sync();
  return _anchoredPosition - _sizeDelta * _pivot;
}

// Moves the lower-left corner and leaves the upper-right one in place. With position 0, size 100
// and pivot 0.5 the minimum is -50; setting -30 gives offset 20, size 80 and position 10, so the
// maximum is still 50.
void UiRect::SetOffsetMin(Vec2 value) {
  const ChangeNote note(*this);
  Sync();
  const Vec2 offset = value - (_anchoredPosition - _sizeDelta * _pivot);
  _sizeDelta -= offset;
  _anchoredPosition += offset * (Vec2(1) - _pivot);
  _positionSet = true;
  Sync();
}

Vec2 UiRect::OffsetMax() const {
  Sync();
  return _anchoredPosition + _sizeDelta * (Vec2(1) - _pivot);
}

void UiRect::SetOffsetMax(Vec2 value) {
  const ChangeNote note(*this);
  Sync();
  const Vec2 offset = value - (_anchoredPosition + _sizeDelta * (Vec2(1) - _pivot));
  _sizeDelta += offset;
  // The pivot takes its share of the growth, which keeps OffsetMin unchanged.
  _anchoredPosition += offset * _pivot;
  _positionSet = true;
  Sync();
}

void UiRect::SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
  const ChangeNote note(*this);
  // A transform move not yet read back is overridden, not taken as the new position later.
  if (_synced) {
    const Vec3 lp = transform().LocalPosition();
    if (lp.x != _appliedLocal.x || lp.y != _appliedLocal.y) ++_changes;  // the move is to be undone
    _appliedLocal = {lp.x, lp.y};
  }
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _anchoredPosition = anchoredPosition;
  _sizeDelta = sizeDelta;
  // Also keeps a first SyncIn from adopting the transform's old position in place of this one.
  _positionSet = true;
}

void UiRect::StretchToParent() {
  const ChangeNote note(*this);
  Sync();
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _anchoredPosition = {0, 0};
  _sizeDelta = {0, 0};
  _positionSet = true;
  Sync();
}

// Null for a disabled, world-space or nested canvas; such a rectangle is laid out in its parent
// like any other.
const Canvas* UiRect::DrivingCanvas() const {
  std::span<Canvas* const> own;
  const Canvas* canvas =
      _canvas.Read(&sceneObject(), 1, own) ? (own.empty() ? nullptr : own.front()) : GetComponent<Canvas>();
  // A root's own mode tells whether it is in screen space.
  return canvas && canvas->Enabled() && canvas->RenderMode() != CanvasRenderMode::World && canvas->IsRootCanvas()
             ? canvas
             : nullptr;
}

void UiRect::MirrorCanvas(const Canvas& canvas) const { MirrorSize(canvas.SizeInUnits()); }

void UiRect::MirrorSize(Vec2 size) const {
  _anchorMin = _anchorMax = {0, 0};
  _pivot = {0.5f, 0.5f};
  _sizeDelta = size;
  // With the anchors at the lower-left corner, half the size puts the pivot in the middle: 800 by
  // 600 gives (400, 300).
  _anchoredPosition = size * 0.5f;
  // Should the canvas stop driving, the next SyncIn must not compare the transform with values
  // applied before.
  _synced = false;
}

// Without a parent the rectangle is empty, so the size is the size delta alone and the anchor
// reference is (0, 0).
platform::Rect UiRect::ParentRect() const {
  const SceneObject* parent = sceneObject().Parent();
  return parent ? LocalRectOf(*parent) : platform::Rect{};
}

platform::Rect UiRect::LocalRectOf(const SceneObject& object) {
  if (const UiRect* rect = object.GetComponent<UiRect>()) return rect->Rect();
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas && canvas->Enabled() && canvas->IsRootCanvas() && canvas->IsScreenSpace()) {
    const Vec2 size = canvas->SizeInUnits();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  return {};
}

// A parent of 200 by 100 with anchors (0, 0) to (1, 0.5) and size delta (-20, 10) gives 180 by 60,
// and a centred pivot puts its corner at (-90, -30). The anchored position plays no part.
platform::Rect UiRect::RectIn(const platform::Rect& parent) const {
  const Vec2 size = Vec2(parent.width, parent.height) * (_anchorMax - _anchorMin) + _sizeDelta;
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

platform::Rect UiRect::Rect() const {
  if (const Canvas* canvas = DrivingCanvas()) {
    const Vec2 size = canvas->RootSizeInUnits();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  return RectIn(ParentRect());
}

Vec2 UiRect::Size() const {
  const platform::Rect r = Rect();
  return {r.width, r.height};
}

Vec2 UiRect::AnchorReference(const platform::Rect& parent) const {
  const Vec2 origin{parent.x, parent.y};
  const Vec2 size{parent.width, parent.height};
  const Vec2 lo = origin + size * _anchorMin;
  const Vec2 hi = origin + size * _anchorMax;
  return lo + (hi - lo) * _pivot;
}

void UiRect::Sync() const {
  if (const Canvas* canvas = DrivingCanvas()) {
    canvas->SyncRootTransform();
    MirrorCanvas(*canvas);
    return;
  }
  SyncIn(ParentRect());
}

// Order matters: a transform move is read back first, then the position is written, then the
// applied values are remembered for the next comparison.
void UiRect::SyncIn(const platform::Rect& parent) const {
  Transform& t = transform();
  const Vec3 lp = t.LocalPosition();
  const Vec2 reference = AnchorReference(parent);
  if (_synced) {
    // The move was made against the old reference, so that one is subtracted. If the transform
    // went to 30 with reference 0 and the reference is now 50, the position becomes 30 and local x
    // 80.
    if (lp.x != _appliedLocal.x || lp.y != _appliedLocal.y) _anchoredPosition = Vec2(lp.x, lp.y) - _appliedReference;
  } else if (!_positionSet && (lp.x != 0 || lp.y != 0)) {
    _anchoredPosition = Vec2(lp.x, lp.y) - reference;
  }
  const Vec2 wanted = reference + _anchoredPosition;
  if (wanted.x != lp.x || wanted.y != lp.y) t.SetLocalPosition({wanted.x, wanted.y, lp.z});
  // Remembers what the transform gives back, not `wanted`, so a difference between the two is not
  // taken for a move next time.
  const Vec3 written = t.LocalPosition();
  _appliedLocal = {written.x, written.y};
  _appliedReference = reference;
  _synced = true;
}

platform::Rect UiRect::ScreenRect() const {
  UiGeometry::Placement p;
  if (!UiGeometry::Place(sceneObject(), p)) return {};
  if (p.root->IsScreenSpace()) return UiGeometry::ToScreen(p.frame, p.rect);
  Vec3 corners[4];
  platform::Rect screen;
  return UiGeometry::Project(transform(), p.rect, p.root->ViewCamera(), corners, screen) ? screen : platform::Rect{};
}

Vec2 UiRect::ScreenPosition() const {
  UiGeometry::Placement p;
  if (!UiGeometry::Place(sceneObject(), p)) return {0, 0};
  if (p.root->IsScreenSpace()) return p.frame.origin;
  const Camera* camera = p.root->ViewCamera();
  if (!camera) return {0, 0};
  const Vec3 s = camera->WorldToScreenPoint(transform().Position());
  return {s.x, s.y};
}

// Finds the point in the parent's local space, then stores its distance from the anchor reference.
// It does nothing when there is no parent, a canvas drives the rectangle, or the point cannot be
// mapped.
void UiRect::SetScreenPosition(Vec2 pixels) {
  const SceneObject* parent = sceneObject().Parent();
  if (!parent || DrivingCanvas()) return;
  UiGeometry::Placement p;
  if (!UiGeometry::Place(*parent, p)) return;
  // Settles any pending transform move now; otherwise the SyncIn at the end would read it back
  // over the new position.
  Sync();
  Vec2 local;
  if (p.root->IsScreenSpace()) {
    // Undoes the frame in reverse: origin, rotation, then scale. With rotation 90 and scale 2, a
    // pixel offset of (0, 20) turns to (20, 0) and becomes (10, 0).
    Vec2 d = pixels - p.frame.origin;
    if (p.frame.rotation != 0) {
      const float r = glm::radians(-p.frame.rotation);
      d = {d.x * platform::stable::Cos(r) - d.y * platform::stable::Sin(r), d.x * platform::stable::Sin(r) + d.y * platform::stable::Cos(r)};
    }
    if (p.frame.scale.x == 0 || p.frame.scale.y == 0) return;
    local = d / p.frame.scale;
  } else {
    const Camera* camera = p.root->ViewCamera();
    if (!camera) return;
    // Onto the plane of the canvas.
    const Ray ray = camera->ScreenPointToRay(pixels);
    const Transform& rootTransform = p.root->transform();
    const Vec3 normal = rootTransform.Forward();
    const float along = glm::dot(ray.direction, normal);
    // A ray almost parallel to the canvas plane has no usable crossing, and the division below
    // would blow up.
    if (std::abs(along) < 1e-6f) return;
    const float distance = glm::dot(rootTransform.Position() - ray.origin, normal) / along;
    // The plane lies behind the start of the ray.
    if (distance < 0) return;
    const Vec3 l = parent->transform().InverseTransformPoint(ray.GetPoint(distance));
    local = {l.x, l.y};
  }
  const ChangeNote note(*this);
  _anchoredPosition = local - AnchorReference(p.rect);
  _positionSet = true;
  SyncIn(p.rect);
}

Vec3 UiRect::WorldPosition() const {
  UiGeometry::Placement p;
  UiGeometry::Place(sceneObject(), p);
  return transform().Position();
}

void UiRect::SetWorldPosition(const Vec3& position) {
  UiGeometry::Placement p;
  UiGeometry::Place(sceneObject(), p);
  transform().SetPosition(position);
  // Takes the move into the anchored position at once instead of at the next read.
  Sync();
}

void UiRect::GetWorldCorners(Vec3 (&corners)[4]) const {
  UiGeometry::Placement p;
  UiGeometry::Place(sceneObject(), p);
  platform::Rect unused;
  // Only the corners are wanted, so no camera is given and the screen rectangle is dropped.
  UiGeometry::Project(transform(), p.rect, nullptr, corners, unused);
}

Canvas* UiRect::GetCanvas() const {
  for (const SceneObject* o = &sceneObject(); o; o = o->Parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
  return nullptr;
}

Canvas* UiRect::RootCanvas() const {
  Canvas* c = GetCanvas();
  return c ? c->RootCanvas() : nullptr;
}

}  // namespace platform
