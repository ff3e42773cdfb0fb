/*
 * Checks how a camera maps between world, viewport and screen space, how it casts rays, and which
 * camera counts as the main one. The tests place cameras in a test engine, project known points
 * and compare the results with values worked out by hand, with the inverse conversion or with a
 * second camera. Most of the numbers rest on a screen of 540 x 1170 pixels whose y grows upwards,
 * with the view centre at (270, 585).
 */
#include "platform/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public testkit::EngineTest {
protected:
  // The game's camera: above and behind the board, looking down the arena.
  Camera& GameCamera() {
    SceneObject& o = Create("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({1, 10, -5.5f});
    // The target lies 12 ahead and 10 below, so the view direction is (0, -10, 12) before
    // normalizing. Several expected values are built from these two numbers.
    o.transform().LookAt({1, 0, 6.5f});
    return o.AddComponent<Camera>();
  }

  // All of them lie in front of the game camera. The one with y 1.7 is off the ground and is
  // skipped where a ray is cut with the plane y = 0.
  const Vec3 points[5] = {{1, 0, 6.5f}, {0, 0, 0}, {2, 0, 2}, {-2, 1.7f, 15}, {4, 0, 18}};
};

TEST_F(CameraTest, LookAtTargetProjectsToTheScreenCentreWithWorldXToTheRight) {
  Camera& camera = GameCamera();
  EXPECT_EQ(camera.PixelWidth(), 540);
  EXPECT_EQ(camera.PixelHeight(), 1170);

  Vec3 centre = camera.WorldToScreenPoint({1, 0, 6.5f});
  // The z of a screen point is the depth along the view direction, here the whole distance to the
  // target: sqrt(100 + 144), about 15.62.
  ExpectNear(centre, {270, 585, std::sqrt(10.0f * 10 + 12 * 12)}, 1e-3f);

  Vec3 right = camera.WorldToScreenPoint({2, 0, 6.5f});
  EXPECT_GT(right.x, centre.x + 10);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);
  Vec3 farther = camera.WorldToScreenPoint({1, 0, 12});
  Vec3 nearer = camera.WorldToScreenPoint({1, 0, 0});
  // Looking down at the ground, points farther away show higher on the screen. The nearer one
  // falls below the centre but stays on the screen.
  EXPECT_GT(farther.y, centre.y);
  EXPECT_LT(nearer.y, centre.y);
  EXPECT_GT(nearer.y, 0);
}

TEST_F(CameraTest, ProjectionMatchesThePinholeModel) {
  Camera& camera = Create("cam").AddComponent<Camera>();  // at the origin, looking along +z
  // Half of a vertical field of view of 60 degrees, which a new camera has without being told.
  const float tanHalf = std::tan(glm::radians(30.0f));
  const float aspect = 540.0f / 1170.0f;
  const Vec3 p{0.2f, 0.3f, 2};
  Vec3 screen = camera.WorldToScreenPoint(p);
  // Worked through: p.x / p.z is 0.1, divided by 0.5774 * 0.4615 gives 0.375, so x is about 371.3.
  // For y, 0.15 / 0.5774 gives 0.26, so y is about 737.
  EXPECT_NEAR(screen.x, 270 * (1 + p.x / p.z / (tanHalf * aspect)), 1e-3f);
  EXPECT_NEAR(screen.y, 585 * (1 + p.y / p.z / tanHalf), 1e-3f);
  EXPECT_NEAR(screen.z, 2, 1e-6f);

  Mat4 projection = camera.ProjectionMatrix();
  // Camera space looks down -z.
  Vec4 atNear = projection * camera.WorldToCameraMatrix() * Vec4(0, 0, camera.nearClipPlane, 1);
  Vec4 atFar = projection * camera.WorldToCameraMatrix() * Vec4(0, 0, camera.farClipPlane, 1);
  // After the division by w the depth runs from -1 at the near plane to 1 at the far plane, as
  // OpenGL's clip space has it.
  EXPECT_NEAR(atNear.z / atNear.w, -1, 1e-5f);
  EXPECT_NEAR(atFar.z / atFar.w, 1, 1e-5f);
}

TEST_F(CameraTest, WorldScreenAndViewportConversionsRoundTrip) {
  Camera& camera = GameCamera();
  for (const Vec3& p : points) {
    // Packs x and z into one number to tell the points apart: {1, 0, 6.5} shows as 1006.5.
    SCOPED_TRACE(p.x * 1000 + p.z);
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, 1e-3f);
    ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p, 1e-3f);
    Vec3 viewport = camera.WorldToViewportPoint(p);
    Vec3 screen = camera.WorldToScreenPoint(p);
    EXPECT_NEAR(screen.x, viewport.x * 540, 1e-2f);
    EXPECT_NEAR(screen.y, viewport.y * 1170, 1e-2f);
  }
  // The same trip from the other end: a pixel at depth 7 goes to the world and back.
  const Vec3 screenPoint{100, 900, 7};
  ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screenPoint)), screenPoint, 1e-2f);

  // Many points at once: exactly the values of one at a time, and only as many as both hold.
  Vec3 many[6] = {};
  // A value that no projection here gives, so a write to the sixth slot, for which there is no
  // input point, would show.
  const Vec3 unset{-7, -7, -7};
  many[5] = unset;
  camera.WorldToScreenPoints(points, std::span<Vec3>(many, 6));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(many[i], camera.WorldToScreenPoint(points[i])) << i;
  EXPECT_EQ(many[5], unset);
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndHitTheGroundWhereThePointShows) {
  Camera& camera = GameCamera();
  for (const Vec3& p : points) {
    if (p.y != 0) continue;
    SCOPED_TRACE(p.x * 1000 + p.z);
    Vec3 screen = camera.WorldToScreenPoint(p);
    Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    // Projecting the origin back gives its depth, which has to be the near plane's and not 0, the
    // camera's own position.
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
    ASSERT_LT(ray.direction.y, 0);
    // Solves origin.y + distance * direction.y = 0 for the ground. The assertion before it rules
    // out a division by zero and a hit behind the origin.
    float distance = -ray.origin.y / ray.direction.y;
    ExpectNear(ray.GetPoint(distance), p, 2e-3f);
  }
  Ray centre = camera.ScreenPointToRay({270, 585});
  ExpectNear(centre.direction, glm::normalize(Vec3{0, -10, 12}), 1e-5f);
}

TEST_F(CameraTest, ABottomInsetFitsTheViewAboveTheBandAndEveryConversionFollows) {
  Camera& camera = GameCamera();
  camera.bottomInset = 170;  // the view: 540 x 1000 above the band
  ExpectNear(camera.WorldToScreenPoint({1, 0, 6.5f}), {270, 170 + 500, std::sqrt(10.0f * 10 + 12 * 12)}, 1e-3f);
  EXPECT_NEAR(camera.Aspect(), 0.54f, 1e-6f);
  for (const Vec3& p : points) {
    SCOPED_TRACE(p.x * 1000 + p.z);
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, 1e-3f);
    const Vec3 screen = camera.WorldToScreenPoint(p);
    // The renderer's projection puts the point where the conversions say.
    const Vec4 clip = camera.ProjectionMatrix() * camera.WorldToCameraMatrix() * Vec4(p, 1);
    // The clip range of -1 to 1 covers the full 1170 rows, not the 1000 of the view, so the
    // projection matrix itself has to carry the shift above the band.
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 1170, screen.y, 1e-2f);
    if (p.y != 0) continue;
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    ExpectNear(ray.GetPoint(-ray.origin.y / ray.direction.y), p, 2e-3f);
  }
  // Pinhole over the 1000 pixels of the view: a point 0.1 up per unit of depth.
  Camera& plain = Create("cam").AddComponent<Camera>();
  plain.bottomInset = 170;
  const float tanHalf = std::tan(glm::radians(30.0f));
  // The centre is at 170 + 500 = 670, and 50 / 0.5774 adds about 86.6 pixels, giving 756.6.
  EXPECT_NEAR(plain.WorldToScreenPoint({0, 0.1f, 1}).y, 670 + 500 * 0.1f / tanHalf, 1e-2f);
  plain.bottomInset = 5000;  // never more than nine tenths of the screen
  // The inset is held to 0.9 * 1170 = 1053, which leaves 117 rows. Their middle is 58.5 below the
  // top edge, at 1111.5.
  EXPECT_NEAR(plain.WorldToScreenPoint({0, 0, 1}).y, 1170 - 0.05f * 1170, 1e-2f);
}

TEST_F(CameraTest, SetWorldToCameraMatrixOverridesTheTransformUntilReset) {
  Camera& camera = GameCamera();
  SceneObject& other = Create("other");
  other.transform().SetPosition({3, 4, -2});
  other.transform().LookAt({0, 0, 5});
  Camera& reference = other.AddComponent<Camera>();
  const Vec3 before = camera.WorldToScreenPoint(points[2]);

  camera.SetWorldToCameraMatrix(reference.WorldToCameraMatrix());
  camera.transform().SetPosition({50, 50, 50});  // ignored while the matrix is set
  EXPECT_TRUE(camera.HasCustomWorldToCameraMatrix());
  for (const Vec3& p : points) ExpectNear(camera.WorldToScreenPoint(p), reference.WorldToScreenPoint(p), 1e-3f);
  Ray a = camera.ScreenPointToRay({100, 200}), b = reference.ScreenPointToRay({100, 200});
  ExpectNear(a.origin, b.origin, 1e-4f);
  ExpectNear(a.direction, b.direction, 1e-5f);

  // The transform is put back before the reset, because from then on the view follows it again and
  // must match the point projected at the start.
  camera.transform().SetPosition({1, 10, -5.5f});
  camera.ResetWorldToCameraMatrix();
  EXPECT_FALSE(camera.HasCustomWorldToCameraMatrix());
  ExpectNear(camera.WorldToScreenPoint(points[2]), before, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Vec2 screen;
  EXPECT_FALSE(Camera::MainWorldToScreen({0, 0, 0}, screen));

  Camera& first = Create("a").AddComponent<Camera>();
  Camera& second = Create("b").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), &first);
  // The tag outweighs the order of creation; without a tagged camera the first enabled one is
  // taken.
  second.sceneObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &second);
  second.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &first);
  second.SetEnabled(true);
  first.sceneObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);

  ASSERT_TRUE(Camera::MainWorldToScreen({0, 0, 5}, screen));
  EXPECT_EQ(screen, Vec2(270, 585));
  EXPECT_FALSE(Camera::MainWorldToScreen({0, 0, -5}, screen));  // behind the camera

  // The first camera's object is still inactive, so once the second is gone no candidate remains.
  Destroy(&second.sceneObject());
  Step();
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ScreenSizeComesFromInput) {
  Input::SetScreenSize({1080, 1920});
  Camera& camera = Create("cam").AddComponent<Camera>();
  EXPECT_EQ(camera.PixelWidth(), 1080);
  EXPECT_NEAR(camera.Aspect(), 1080.0f / 1920.0f, 1e-6f);
  ExpectNear(camera.WorldToScreenPoint({0, 0, 3}), {540, 960, 3}, 1e-3f);
}

}  // namespace
