/*
 * Works out where UI objects lie in their own units, in pixels and in the world. Place recurses to
 * the top of the tree and lays out rectangles on the way back down, while Compose chains each
 * child's frame to its parent's. ToScreen and Project turn a local rectangle into pixel bounds,
 * one through a 2D frame, the other through a camera.
 */
#include "platform/ui/UiGeometry.h"

#include "platform/base/StableMath.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = glm::radians(degrees);
  const float c = platform::stable::Cos(r), s = platform::stable::Sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The angle of the turned x axis in the xy plane; a rotation without x, y and z parts gives
// exactly 0.
float ZRotation(const Quat& q) {
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
  const Vec3 x = q * Vec3(1, 0, 0);
  return glm::degrees(platform::stable::Atan2(x.y, x.x));
}

}  // namespace

Rect UiGeometry::CanvasRect(const Canvas& root) {
  const Vec2 size = root.SizeInUnits();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

// A canvas of 1000 by 500 units at scale factor 2 has its origin at pixel (1000, 500), the
// screen's centre.
UiScreenFrame UiGeometry::RootFrame(const Canvas& root) {
  const Vec2 screen = root.SizeInUnits() * root.ScaleFactor();
  return {screen * 0.5f, Vec2(root.ScaleFactor()), 0};
}

UiScreenFrame UiGeometry::Compose(const UiScreenFrame& parent, const Transform& child) {
  const Vec3 p = child.LocalPosition();
  const Vec3 s = child.LocalScale();
  UiScreenFrame f;
  // With a parent at (1000, 500), scale 2 and no rotation, a child at (10, -5) lands at (1020,
  // 490).
  f.origin = parent.origin + Rotate(parent.scale * Vec2(p.x, p.y), parent.rotation);
  f.scale = parent.scale * Vec2(s.x, s.y);
  f.rotation = parent.rotation + ZRotation(child.LocalRotation());
  return f;
}

Rect UiGeometry::ToScreen(const UiScreenFrame& frame, const Rect& local) {
  const Vec2 a = frame.origin + frame.scale * Vec2(local.XMin(), local.YMin());
  const Vec2 b = frame.origin + frame.scale * Vec2(local.XMax(), local.YMax());
  // A negative scale swaps the corners, so they are sorted to keep width and height from going
  // negative.
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiGeometry::Project(const Transform& transform, const Rect& local, const Camera* camera, Vec3 (&corners)[4],
                       Rect& screen) {
  const Mat4& m = transform.LocalToWorld();
  const Vec2 c[4] = {{local.XMin(), local.YMin()}, {local.XMin(), local.YMax()},
                     {local.XMax(), local.YMax()}, {local.XMax(), local.YMin()}};
  // Filled before the camera is looked at, so the world corners are valid even when the result is
  // false.
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(m * Vec4(c[i].x, c[i].y, 0, 1));
  screen = {};
  if (!camera) return false;
  Vec3 projected[4];
  camera->WorldToScreenPoints(corners, projected);
  Vec2 lo{0, 0}, hi{0, 0};
  for (int i = 0; i < 4; ++i) {
    const Vec3& p = projected[i];
    // Written as a negation so that a depth that is not a number fails too.
    if (!(p.z > 0)) return false;
    const Vec2 q{p.x, p.y};
    lo = i == 0 ? q : glm::min(lo, q);
    hi = i == 0 ? q : glm::max(hi, q);
  }
  screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

bool UiGeometry::Place(const SceneObject& object, Placement& out) {
  const SceneObject* parent = object.Parent();
  Placement above;
  const bool underCanvas = parent && Place(*parent, above);
  const Canvas* canvas = object.GetComponent<Canvas>();
  const UiRect* rect = object.GetComponent<UiRect>();

  // A canvas below an enabled one is placed like any other child.
  if (!underCanvas && canvas && canvas->Enabled()) {
    out.root = canvas;
    if (canvas->IsScreenSpace()) {
      canvas->SyncRootTransform();
      if (rect) rect->MirrorCanvas(*canvas);
      out.frame = RootFrame(*canvas);
      out.rect = CanvasRect(*canvas);
    } else {
      out.frame = {};
      out.rect = rect ? (rect->SyncIn({}), rect->RectIn({})) : Rect{};
    }
    return true;
  }

  const Rect parentRect = parent ? above.rect : Rect{};
  // The parent's group arranges its children before this object's rectangle is read, or the result
  // could be the one from before the arrangement.
  if (parent)
    if (auto* group = parent->GetComponent<VerticalLayoutGroup>(); group && group->Enabled()) group->ArrangeIn(parentRect);
  if (rect) {
    rect->SyncIn(parentRect);
    out.rect = rect->RectIn(parentRect);
  } else {
    out.rect = {};
  }
  out.root = underCanvas ? above.root : nullptr;
  out.frame = Compose(above.frame, object.transform());
  return underCanvas;
}

}  // namespace platform
