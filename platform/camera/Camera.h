#pragma once
// A perspective camera. The camera looks along its object's +z; +x is on the right of the screen
// and +y up. Camera (view) space follows the usual graphics convention: it looks down -z, so the
// world-to-camera matrix is the z flip times the inverse of the object's pose, and the
// projection is a right-handed OpenGL one. Screen points are pixels with the origin at
// the bottom left; viewport points run 0..1 across the screen; in both, z is the depth along the
// camera's forward in world units. The camera covers the whole screen (Input::ScreenSize()).
// The world-to-camera matrix follows the transform (position and rotation, not scale) unless
// one was set, which then holds until it is reset.
//
// bottomInset keeps a band of that many pixels at the bottom of the screen out of the view (an
// ad banner's band): the picture, with its field of view, fills the screen above the band, and
// every screen and viewport conversion follows. Viewport points still run across the whole
// screen, so the band lies at viewport y below bottomInset / height.

#include <span>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class Camera : public Component {
public:
  // The first enabled camera whose object is tagged "MainCamera", else the first enabled camera.
  static Camera* Main();
  // Projects through Main(); false when there is no main camera or the point is behind it.
  static bool MainWorldToScreen(const Vec3& world, Vec2& screen);

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f, farClipPlane = 1000;
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1};
  int depth = 0;
  float bottomInset = 0;  // pixels

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // WorldToScreenPoint of each point (as many as both spans hold), the matrices built once.
  void WorldToScreenPoints(std::span<const Vec3> world, std::span<Vec3> screen) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  // From the near plane through the screen point, direction of unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;

  Mat4 WorldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Mat4& worldToCamera);
  void ResetWorldToCameraMatrix();
  bool HasCustomWorldToCameraMatrix() const { return _customView; }
  Mat4 CameraToWorldMatrix() const;
  // Camera space to GL clip space: depth -1 at the near plane, +1 at the far plane.
  Mat4 ProjectionMatrix() const;

private:
  void OnEnable() override;
  void OnDisable() override;

  Vec2 ScreenPixels() const;
  // The share of the screen height the view covers, above the inset (0 < share <= 1).
  float ViewShare() const;

  bool _customView = false;
  Mat4 _worldToCamera{1.0f};
};

}  // namespace platform
