#pragma once
// The root of a UI tree, or a nested canvas inside one.
//
// A root canvas in screen space (Overlay, or Camera without a camera) covers the screen: its
// rectangle is the screen size divided by its scale factor (from a CanvasScaler on the same
// object, 1 without one), and its transform is placed so that world space is screen pixels (the
// screen centre at its pivot, scaled by the scale factor). In Camera mode with a camera, the
// transform is placed on the plane `planeDistance` in front of that camera, sized to fill its
// view, so that it projects exactly where an overlay would be; both are drawn over the 3D scene.
// A World canvas is a rectangle in world units, placed by its transform (a label over an object).
//
// Draw and hit order: world canvases below screen canvases; then by sorting order (higher on
// top); then by hierarchy order. A nested canvas draws with its root unless it overrides sorting.

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RememberedParts.h"
#include "platform/ui/UiChanges.h"

namespace platform {

class CanvasScaler;

enum class CanvasRenderMode { Overlay = 0, Camera = 1, World = 2 };

class Canvas : public Component {
public:
  // Its settings; each setter that changes one bumps UiChanges.
  CanvasRenderMode RenderMode() const { return _renderMode; }
  void SetRenderMode(CanvasRenderMode mode) { UiChanges::Set(_renderMode, mode); }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { UiChanges::Set(_sortingOrder, order); }
  // A nested canvas with its own sorting order.
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool value) { UiChanges::Set(_overrideSorting, value); }
  // Camera mode: the camera it is shown through (none: drawn as an overlay). World mode: the
  // camera used for hit tests (none: the main camera). Null once that camera is destroyed.
  Camera* WorldCamera() const { return _worldCamera.Get(); }
  void SetWorldCamera(Camera* camera);
  float PlaneDistance() const { return _planeDistance; }
  void SetPlaneDistance(float distance) { UiChanges::Set(_planeDistance, distance); }

  // No enabled canvas above it.
  bool IsRootCanvas() const;
  Canvas* RootCanvas() const;
  // The root's mode is Overlay or Camera.
  bool IsScreenSpace() const;
  // The root's scale factor: canvas units to pixels (1 for world canvases).
  float ScaleFactor() const;
  // A root screen-space canvas: the screen in canvas units.
  Vec2 SizeInUnits() const;
  // The same for a canvas known to be a root (no look for one above).
  Vec2 RootSizeInUnits() const;
  // Its own order when it is a root or overrides sorting, else its root's.
  int EffectiveSortingOrder() const;
  // The camera that sees a world canvas or shows a Camera-mode canvas, or null.
  Camera* ViewCamera() const;

  // Places a root screen-space canvas's transform (done by every layout and rectangle read).
  void SyncRootTransform() const;
  // The same, returning SizeInUnits() as worked out for the placement.
  Vec2 SyncRootTransformAndSize() const;

private:
  friend class UiLayout;

  CanvasRenderMode _renderMode = CanvasRenderMode::Overlay;
  int _sortingOrder = 0;
  bool _overrideSorting = false;
  Ref<Camera> _worldCamera;
  float _planeDistance = 100;

  void OnEnable() override;
  void OnDisable() override;
  // SyncRootTransformAndSize for a canvas known to be a root in screen space.
  Vec2 PlaceRoot() const;
  // An overlay placed last under the same counts, its transform unmoved since: it sits where it
  // was put at the size it had, `_placed.size` (its scale follows those counts; it has no camera).
  bool PlacedStill() const {
    return _renderMode == CanvasRenderMode::Overlay && _placed.valid && _placed.mode == CanvasRenderMode::Overlay &&
           _placed.version == transform().Version() && _placed.settings == UiChanges::Count() &&
           _placed.watch == SceneObject::WatchedChanges() && _placed.device == Input::DeviceChanges();
  }
  // Its scale factor as a root: canvas units to pixels.
  float OwnScaleFactor() const;

  // The canvases on the objects above it and its own scaler, as GetComponent finds them: asked
  // several times per frame by the layout, the rectangles and the hit tests.
  mutable RememberedParts<Canvas, 8> _canvasesAbove;
  mutable RememberedParts<CanvasScaler, 1> _scaler;

  // What the last SyncRootTransform placed the canvas for: when all of it is unchanged (and the
  // transforms have not moved since), the canvas still sits where it was put.
  struct Placed {
    bool valid = false;
    CanvasRenderMode mode = CanvasRenderMode::Overlay;
    Vec2 screen{0, 0};
    float scale = 0, planeDistance = 0, fieldOfView = 0;
    ObjectId camera;  // by id: another camera made where a destroyed one was is another camera
    uint64_t version = 0, cameraVersion = 0;
    // What an overlay's scale is worked out from, as counts (see OwnScaleFactor), and its size.
    uint64_t settings = 0, watch = 0, device = 0;
    Vec2 size{0, 0};
  };
  mutable Placed _placed;
  // The last OwnScaleFactor() and what it was worked out under.
  struct ScaleMemo {
    bool valid = false;
    uint64_t settings = 0, watch = 0, device = 0;  // UiChanges, WatchedChanges(), DeviceChanges()
    float scale = 1;
  };
  mutable ScaleMemo _scaleMemo;
};

}  // namespace platform
