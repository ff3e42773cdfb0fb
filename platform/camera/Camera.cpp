/*
 * Converts points between world, viewport and screen space, and keeps the per-engine list from
 * which the main camera is chosen. World points go through the view matrix, the projection and the
 * divide by w; the way back undoes those steps in reverse. Aspect, ProjectionMatrix and
 * ViewportToWorldPoint all depend on ViewShare, so a change to how the inset works must keep the
 * three in agreement.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <span>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

constexpr float kMinClipW = 1e-6f;

// The enabled cameras of one engine, in the order they were enabled.
class CameraList final : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Cameras;
  static CameraList* Of(Engine* engine, bool create) {
    if (!engine) return nullptr;
    return create ? &engine->Module<CameraList>() : engine->FindModule<CameraList>();
  }
  std::vector<Camera*> cameras;
};

}  // namespace

Camera* Camera::Main() {
  CameraList* list = CameraList::Of(Engine::Current(), false);
  if (!list || list->cameras.empty()) return nullptr;
  for (Camera* c : list->cameras)
    if (c->sceneObject().Tag() == "MainCamera") return c;
  return list->cameras.front();
}

bool Camera::MainWorldToScreen(const Vec3& world, Vec2& screen) {
  Camera* camera = Main();
  if (!camera) return false;
  Vec3 p = camera->WorldToScreenPoint(world);
  // Written as a negation so that a NaN depth is refused too; `screen` keeps its old value on
  // false.
  if (!(p.z > 0)) return false;
  screen = {p.x, p.y};
  return true;
}

void Camera::OnEnable() {
  if (CameraList* list = CameraList::Of(Engine::Current(), true)) list->cameras.push_back(this);
}

void Camera::OnDisable() {
  if (CameraList* list = CameraList::Of(Engine::Current(), false)) std::erase(list->cameras, this);
}

Vec2 Camera::ScreenPixels() const { return Input::ScreenSize(); }

int Camera::PixelWidth() const { return static_cast<int>(std::lround(ScreenPixels().x)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(ScreenPixels().y)); }

float Camera::ViewShare() const {
  const float height = ScreenPixels().y;
  // The negated tests also catch NaN. With a height of 1000, an inset of 100 gives 0.9 and one of
  // 950 is held at 0.1.
  if (!(height > 0) || !(bottomInset > 0) || !std::isfinite(bottomInset)) return 1.0f;
  // At least a tenth of the screen stays in view, whatever the inset asks.
  return std::clamp((height - bottomInset) / height, 0.1f, 1.0f);
}

float Camera::Aspect() const {
  Vec2 size = ScreenPixels();
  // Only the height above the band counts: 1000 by 2000 pixels with a share of 0.9 gives 1000 /
  // 1800, about 0.56.
  return size.y > 0 ? size.x / (size.y * ViewShare()) : 1.0f;
}

// A full inverse, since a matrix set by a caller need not be a plain rotation and translation.
Mat4 Camera::CameraToWorldMatrix() const { return glm::inverse(WorldToCameraMatrix()); }

Mat4 Camera::WorldToCameraMatrix() const {
  if (_customView) return _worldToCamera;
  const Transform& t = transform();
  // For a rotation the transpose is the inverse. Seen from an unrotated object at z 5, a point at
  // z 8 comes to 3 in m and to -3 after the flip.
  glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(t.Rotation()));
  Mat4 m(inverseRotation);
  m[3] = Vec4(-(inverseRotation * t.Position()), 1);
  // Camera space looks down -z: the object's forward axis is flipped.
  Mat4 flip(1.0f);
  flip[2][2] = -1;
  return flip * m;
}

void Camera::SetWorldToCameraMatrix(const Mat4& worldToCamera) {
  _worldToCamera = worldToCamera;
  _customView = true;
}

void Camera::ResetWorldToCameraMatrix() {
  _customView = false;
  _worldToCamera = Mat4{1.0f};
}

Mat4 Camera::ProjectionMatrix() const {
  const Mat4 perspective = math::Perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
  const float share = ViewShare();
  if (share >= 1.0f) return perspective;
  // Normalised y from [-1, 1] onto [1 - 2 share, 1]: the view sits above the inset.
  Mat4 squeeze(1.0f);
  // With a share of 0.9, y of -1 maps to -0.8 (viewport 0.1) and 1 stays 1. The offset is
  // multiplied by w, so after the divide it is a constant shift.
  squeeze[1][1] = share;
  squeeze[3][1] = 1.0f - share;
  return squeeze * perspective;
}

namespace {

Vec3 ViewportPoint(const Mat4& worldToCamera, const Mat4& projection, const Vec3& world) {
  Vec4 view = worldToCamera * Vec4(world, 1);
  Vec4 clip = projection * view;
  float w = clip.w;
  // A point in the camera's own plane has w near 0; holding w at the limit, with its sign, avoids
  // a division by zero.
  if (std::abs(w) < kMinClipW) w = w < 0 ? -kMinClipW : kMinClipW;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

}  // namespace

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  return ViewportPoint(WorldToCameraMatrix(), ProjectionMatrix(), world);
}

void Camera::WorldToScreenPoints(std::span<const Vec3> world, std::span<Vec3> screen) const {
  const Mat4 worldToCamera = WorldToCameraMatrix();
  const Mat4 projection = ProjectionMatrix();
  const Vec2 size = ScreenPixels();
  // Entries of the longer span beyond this count are left alone.
  const size_t count = std::min(world.size(), screen.size());
  for (size_t i = 0; i < count; ++i) {
    const Vec3 v = ViewportPoint(worldToCamera, projection, world[i]);
    screen[i] = {v.x * size.x, v.y * size.y, v.z};
  }
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  // Built without the squeeze, because ndcY takes the band out by hand: share 0.9 and viewport y
  // 0.1 give (0.2 - 1 - 0.1) / 0.9 = -1, the picture's lower edge.
  const Mat4 projection = math::Perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
  const float share = ViewShare();
  const float z = viewport.z;
  const float ndcY = (viewport.y * 2 - 1 - (1.0f - share)) / share;
  // Clip w equals the depth, so multiplying by z undoes the perspective divide.
  Vec4 view{(viewport.x * 2 - 1) * z / projection[0][0], ndcY * z / projection[1][1], -z, 1};
  return Vec3(CameraToWorldMatrix() * view);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 size = ScreenPixels();
  return {v.x * size.x, v.y * size.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec2 size = ScreenPixels();
  return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  Vec3 eye = Vec3(CameraToWorldMatrix()[3]);
  Vec3 onNear = ViewportToWorldPoint({viewport, nearClipPlane});
  Vec3 direction = ViewportToWorldPoint({viewport, 1.0f}) - eye;
  // At very large coordinates rounding can swallow the one-unit step and leave nothing to
  // normalize; the camera's forward is then used.
  if (glm::dot(direction, direction) < 1e-20f) direction = -Vec3(CameraToWorldMatrix()[2]);
  return {onNear, glm::normalize(direction)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec2 size = ScreenPixels();
  return ViewportPointToRay({screen.x / size.x, screen.y / size.y});
}

}  // namespace platform
