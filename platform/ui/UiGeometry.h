#pragma once
// Where one object of a UI tree lies: its local rectangle, laid out from the top of its tree
// down to it, and the 2D screen frame it is drawn in. The per-frame layout (UiLayout) and a
// rectangle's own reads (UiRect) both place objects through here.
//
// Screen positions go through 2D frames: an origin (the object's pivot, in pixels), a scale
// (pixels per unit along x and y, from the scale factor and every local scale) and a rotation
// (the local z rotations summed). A child's origin is its local position in its parent's frame.

#include "platform/core/MathTypes.h"

namespace platform {

class Camera;
class Canvas;
class SceneObject;
class Transform;

struct UiScreenFrame {
  Vec2 origin{0, 0};
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise
};

class UiGeometry {
public:
  // One object of a UI tree, laid out from the top of its tree down to it.
  struct Placement {
    const Canvas* root = nullptr;  // null outside an enabled canvas
    UiScreenFrame frame;           // screen-space roots only
    Rect rect;                     // the object's local rectangle
  };
  // False outside an enabled canvas (the rectangles are laid out anyway).
  static bool Place(const SceneObject& object, Placement& out);

  static UiScreenFrame RootFrame(const Canvas& root);
  // A root screen-space canvas's own rectangle: the screen in canvas units, centred.
  static Rect CanvasRect(const Canvas& root);
  static UiScreenFrame Compose(const UiScreenFrame& parent, const Transform& child);
  static Rect ToScreen(const UiScreenFrame& frame, const Rect& local);
  // The local rectangle's corners in world space, and their screen bounds through `camera`
  // (false with no camera or a corner behind it).
  static bool Project(const Transform& transform, const Rect& local, const Camera* camera, Vec3 (&corners)[4],
                      Rect& screen);
};

}  // namespace platform
