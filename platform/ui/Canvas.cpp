/*
 * Works out which canvas is the root, how many pixels one canvas unit covers, and where a
 * screen-space root's transform must sit. The root lookup decides whose scale, mode and camera
 * count, and PlaceRoot turns scale and camera into a position, rotation and local scale. Results
 * are kept in mutable memos stamped with change counts and transform versions, so const reads may
 * write to them. Enabling a canvas registers it with the layout and places it at once; disabling
 * it unregisters it.
 */
#include "platform/ui/Canvas.h"

#include "platform/base/StableMath.h"

#include <cmath>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"

namespace platform {
namespace {

// The tolerance grows with the largest component of b, as float rounding does: 1e-5 near the
// origin, about 0.01 at 1000.
bool Near(const Vec3& a, const Vec3& b) {
  const Vec3 d = glm::abs(a - b);
  const float tolerance = 1e-5f * (1 + glm::max(glm::max(std::abs(b.x), std::abs(b.y)), std::abs(b.z)));
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// A quaternion and its negative are the same rotation, hence the absolute value; for unit
// quaternions the dot product is then 1 when they match.
bool Near(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) >= 1 - 1e-6f; }

// The view camera of a root canvas (the public form finds the root first).
Camera* RootViewCamera(const Canvas& root) {
  Camera* camera = root.WorldCamera();
  // A disabled camera counts as none: a World canvas then falls back to the main camera, and a
  // Camera canvas is placed like an overlay.
  if (camera && !camera->IsActiveAndEnabled()) camera = nullptr;
  if (root.RenderMode() == CanvasRenderMode::World) return camera ? camera : Camera::Main();
  if (root.RenderMode() == CanvasRenderMode::Camera) return camera;
  return nullptr;
}

}  // namespace

void Canvas::SetWorldCamera(Camera* camera) {
  if (_worldCamera.Get() == camera) return;
  _worldCamera.Reset(camera);
  UiChanges::Note();
}

bool Canvas::IsRootCanvas() const {
  const SceneObject* parent = sceneObject().Parent();
  // Starts at the parent, so this canvas never counts as being above itself. When the remembered
  // list can't be read, the walk below works out the answer from the hierarchy.
  if (std::span<Canvas* const> above; _canvasesAbove.Read(parent, -1, above)) {
    for (const Canvas* c : above)
      if (c->Enabled()) return false;
    return true;
  }
  for (const SceneObject* o = parent; o; o = o->Parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* root = this;
  const SceneObject* parent = sceneObject().Parent();
  if (std::span<Canvas* const> above; _canvasesAbove.Read(parent, -1, above)) {
    // No early return here: each enabled canvas further up replaces the one before, so the topmost
    // wins. This relies on the list running from the nearest object upward.
    for (const Canvas* c : above)
      if (c->Enabled()) root = c;
    return const_cast<Canvas*>(root);
  }
  for (const SceneObject* o = parent; o; o = o->Parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  return const_cast<Canvas*>(root);
}

float Canvas::OwnScaleFactor() const {
  if (_renderMode == CanvasRenderMode::World) return 1;
  // Asked many times a frame: while no UI setting, no part of its object (its object is
  // watched: a part added, enabled, disabled, deleted or given for destruction counts) and
  // neither the screen nor its dpi changed, the scaler (or its absence) gives what it gave.
  ScaleMemo& memo = _scaleMemo;
  if (memo.valid && memo.settings == UiChanges::Count() && memo.watch == SceneObject::WatchedChanges() &&
      memo.device == Input::DeviceChanges())
    return memo.scale;
  // The memo is only as good as this watch: a scaler added or disabled later must move
  // WatchedChanges(), or the old scale would be returned.
  sceneObject().Watch();
  const Vec2 screen = Input::ScreenSize();
  const float dpi = Input::Dpi();
  std::span<CanvasScaler* const> own;
  const CanvasScaler* scaler = _scaler.Read(&sceneObject(), 1, own) ? (own.empty() ? nullptr : own.front())
                                                                    : GetComponent<CanvasScaler>();
  const float scale = scaler && scaler->Enabled() ? scaler->ScaleFactorFor(screen, dpi) : 1.0f;
  memo = {true, UiChanges::Count(), SceneObject::WatchedChanges(), Input::DeviceChanges(), scale};
  return scale;
}

bool Canvas::IsScreenSpace() const { return RootCanvas()->RenderMode() != CanvasRenderMode::World; }

float Canvas::ScaleFactor() const { return RootCanvas()->OwnScaleFactor(); }

Vec2 Canvas::SizeInUnits() const { return Input::ScreenSize() / ScaleFactor(); }

Vec2 Canvas::RootSizeInUnits() const { return Input::ScreenSize() / OwnScaleFactor(); }

int Canvas::EffectiveSortingOrder() const {
  if (_overrideSorting || IsRootCanvas()) return _sortingOrder;
  // Asks the nearest enabled canvas above, which may ask the next, so an override halfway up also
  // holds for the canvases inside it. With a root at 0 and a nested override at 5, a plain canvas
  // within the nested one gets 5.
  for (const SceneObject* o = sceneObject().Parent(); o; o = o->Parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c->EffectiveSortingOrder();
  return _sortingOrder;
}

Camera* Canvas::ViewCamera() const { return RootViewCamera(*RootCanvas()); }

void Canvas::SyncRootTransform() const { SyncRootTransformAndSize(); }

Vec2 Canvas::SyncRootTransformAndSize() const {
  // World and nested canvases keep their own transforms; they only get a size back.
  if (_renderMode == CanvasRenderMode::World || !IsRootCanvas()) return SizeInUnits();
  return PlaceRoot();
}

Vec2 Canvas::PlaceRoot() const {
  // Only an overlay can stop here. With a camera, its id, version and field of view must be
  // compared as well, which is done below.
  if (PlacedStill()) return _placed.size;
  const Placed& last = _placed;
  const Vec2 screen = Input::ScreenSize();
  const float scale = OwnScaleFactor();  // a root: no need to look for one above
  const Vec2 size = screen / scale;  // SizeInUnits()
  const Camera* camera = RootViewCamera(*this);
  Transform& t = transform();
  // Compared field by field before the record of this placement is made: most calls stop here.
  if (last.valid && last.mode == _renderMode && last.screen == screen && last.scale == scale &&
      last.planeDistance == _planeDistance && last.version == t.Version() &&
      (camera ? last.fieldOfView == camera->fieldOfView && last.camera == camera->Id() &&
                    last.cameraVersion == camera->transform().Version()
              : last.fieldOfView == 0 && last.camera == ObjectId{} && last.cameraVersion == 0)) {
    // The counts moved but nothing this placement depends on did. Stamping the new counts lets
    // PlacedStill() succeed next time for an overlay.
    _placed.settings = UiChanges::Count();
    _placed.watch = SceneObject::WatchedChanges();
    _placed.device = Input::DeviceChanges();
    _placed.size = size;
    return size;
  }
  const Placed now{true, _renderMode, screen, scale, _planeDistance, camera ? camera->fieldOfView : 0,
                   camera ? camera->Id() : ObjectId{}, t.Version(), camera ? camera->transform().Version() : 0,
                   UiChanges::Count(), SceneObject::WatchedChanges(), Input::DeviceChanges(), size};
  // The placement without a camera, in pixels: a 1080 x 1920 screen at scale 2 puts the pivot at
  // (540, 960) and makes one unit two pixels.
  Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
  Quat rotation = math::Identity();
  float worldScale = scale;
  if (camera && _renderMode == CanvasRenderMode::Camera && screen.y > 0) {
    const Transform& view = camera->transform();
    position = view.Position() + view.Forward() * _planeDistance;
    rotation = view.Rotation();
    // The height the camera sees at the plane. At distance 100 and 60 degrees it is about 115.5;
    // on a screen 1920 high at scale 1, one canvas unit becomes about 0.06 world units.
    const float visibleHeight = 2 * _planeDistance * platform::stable::Tan(glm::radians(camera->fieldOfView) * 0.5f);
    worldScale = visibleHeight * scale / screen.y;
  }
  if (!Near(t.Rotation(), rotation)) t.SetRotation(rotation);
  if (!Near(t.Position(), position)) t.SetPosition(position);
  const Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3(1);
  // Divides out the parent's scale so that the world scale comes out as wanted: under a parent
  // scaled by 2, a world scale of 1 needs 0.5. The floor of 1e-9 keeps the division finite for a
  // parent scaled to zero.
  const Vec3 local = Vec3(worldScale) / glm::max(glm::abs(parentScale), Vec3(1e-9f));
  if (!Near(t.LocalScale(), local)) t.SetLocalScale(local);
  // Versions as of world transforms just computed: any later move of either (or of a parent)
  // bumps them.
  t.LocalToWorld();
  _placed = now;
  // `now` holds the version from before the writes above. Without reading it again, the canvas's
  // own placement would look like a move on the next call.
  _placed.version = t.Version();
  if (camera) {
    camera->transform().LocalToWorld();
    _placed.cameraVersion = camera->transform().Version();
  }
  return size;
}

void Canvas::OnEnable() {
  UiEventSystem::Get();
  UiLayout::Get().Register(*this);
  SyncRootTransform();
}

void Canvas::OnDisable() {
  // Without a current engine or a layout module there is nothing to unregister from, so neither is
  // required here.
  if (Engine* e = Engine::Current())
    if (UiLayout* layout = e->FindModule<UiLayout>()) layout->Unregister(*this);
}

}  // namespace platform
