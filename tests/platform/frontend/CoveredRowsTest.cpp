#include "platform/frontend/CoveredRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using platform::CoveredRows;
using platform::Mat4;
using platform::RowSpan;
using platform::Vec3;

constexpr int kWidth = 100, kHeight = 50;

// Corners given straight in clip space (the identity matrix), counter-clockwise unless told.
std::array<Vec3, 4> Rectangle(float x0, float y0, float x1, float y1, bool clockwise = false) {
  if (clockwise) return {Vec3{x0, y0, 0}, Vec3{x0, y1, 0}, Vec3{x1, y1, 0}, Vec3{x1, y0, 0}};
  return {Vec3{x0, y0, 0}, Vec3{x1, y0, 0}, Vec3{x1, y1, 0}, Vec3{x0, y1, 0}};
}

TEST(CoveredRows, RowsSpannedFromSideToSideWithAPixelToSpare) {
  struct Case {
    const char* name;
    std::array<Vec3, 4> corners;
    int first, last;  // last < first: none
  };
  const Case cases[] = {
      {"the whole target", Rectangle(-1, -1, 1, 1), 1, 48},
      {"beyond the target", Rectangle(-3, -3, 3, 3), 0, 49},
      {"the lower half", Rectangle(-1.5f, -1.5f, 1.5f, 0), 0, 23},
      {"a band across the middle", Rectangle(-1, -0.5f, 1, 0.5f), 13, 36},
      {"turned away (a culled back face)", Rectangle(-3, -3, 3, 3, true), 0, -1},
      {"short of the right side", Rectangle(-1, -1, 0.9f, 1), 0, -1},
      {"short of the left side", Rectangle(-0.99f, -1, 1, 1), 0, -1},
      {"thinner than the spare pixels", Rectangle(-2, 0, 2, 0.04f), 0, -1},
  };
  for (const Case& c : cases) {
    const RowSpan rows = CoveredRows(Mat4(1), c.corners, kWidth, kHeight);
    if (c.last < c.first) {
      EXPECT_TRUE(rows.Empty()) << c.name << ": " << rows.first << " to " << rows.last;
    } else {
      EXPECT_EQ(rows.first, c.first) << c.name;
      EXPECT_EQ(rows.last, c.last) << c.name;
    }
  }
}

// A slanted side: the rows stop where the side line of the target leaves the polygon.
TEST(CoveredRows, ASlantedEdgeEndsTheRowsAtTheNarrowerSide) {
  // In pixels: the top edge runs from (0, 39.3) on the left down to (100, 20.7) on the right.
  const std::array<Vec3, 4> corners{Vec3{-1.2f, -1.2f, 0}, Vec3{1.2f, -1.2f, 0}, Vec3{1.2f, -0.248f, 0},
                                    Vec3{-1.2f, 0.648f, 0}};
  const RowSpan rows = CoveredRows(Mat4(1), corners, kWidth, kHeight);
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.last, 19);  // centres (r + 0.5) up to 20.7 less the spare pixel
}

// A ground plane seen from a camera above it, looking down at 30 degrees.
struct Ground {
  float farPlane = 1000;
  float size = 1000;
  Mat4 Clip() const {
    const Mat4 projection = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.3f, farPlane);
    const Vec3 eye{0, 10, 0};
    const Vec3 target = eye + Vec3{0, -std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))};
    return projection * glm::lookAt(eye, target, Vec3{0, 1, 0});
  }
  // Counter-clockwise seen from above (+y) as the target shows it.
  std::array<Vec3, 4> Corners() const {
    const float h = size / 2;
    return {Vec3{-h, 0, -h}, Vec3{-h, 0, h}, Vec3{h, 0, h}, Vec3{h, 0, -h}};
  }
};

TEST(CoveredRows, AGroundCutByTheNearPlaneCoversTheRowsBelowItsHorizon) {
  const Ground ground;
  const RowSpan rows = CoveredRows(ground.Clip(), ground.Corners(), kWidth, kHeight);
  // The horizon is 30 degrees above the view's centre: tan 30 / tan 30 = the top of the target,
  // but the far end of the plane (500 units ahead, 10 below the eye) is a little lower.
  ASSERT_FALSE(rows.Empty());
  EXPECT_EQ(rows.first, 0);
  const float farEnd = std::atan2(10.0f, 500.0f);  // below the horizon
  const float centreY = (std::tan(glm::radians(30.0f) - farEnd) / std::tan(glm::radians(30.0f)) + 1) * 0.5f * kHeight;
  EXPECT_NEAR(rows.last, centreY - 1.5f, 1.0f);

  // Seen from below, the plane is a culled back face.
  Ground flipped = ground;
  std::array<Vec3, 4> reversed = flipped.Corners();
  std::swap(reversed[1], reversed[3]);
  EXPECT_TRUE(CoveredRows(ground.Clip(), reversed, kWidth, kHeight).Empty());
}

TEST(CoveredRows, TheFarPlaneCutsTheRowsWhereTheGroundIsNotDrawn) {
  Ground near;
  near.farPlane = 30;
  const RowSpan far = CoveredRows(Ground{}.Clip(), Ground{}.Corners(), kWidth, kHeight);
  const RowSpan cut = CoveredRows(near.Clip(), near.Corners(), kWidth, kHeight);
  ASSERT_FALSE(cut.Empty());
  EXPECT_LT(cut.last, far.last - 5);
  // Every row claimed lies nearer than the far plane: the ground at the top row's centre is
  // closer than 30 units along the view.
  const float rowAngle = std::atan((2 * (cut.last + 0.5f) / kHeight - 1) * std::tan(glm::radians(30.0f)));
  const float depth = 10.0f / std::sin(glm::radians(30.0f) - rowAngle) * std::cos(rowAngle);
  EXPECT_LT(depth, 30.0f);
}

TEST(CoveredRows, AShapeBehindTheCameraOrDegenerateCoversNothing) {
  const Mat4 projection = glm::perspective(glm::radians(60.0f), 2.0f, 0.3f, 100.0f);
  const std::array<Vec3, 4> behind{Vec3{-50, -50, 5}, Vec3{50, -50, 5}, Vec3{50, 50, 5}, Vec3{-50, 50, 5}};
  EXPECT_TRUE(CoveredRows(projection, behind, kWidth, kHeight).Empty());
  EXPECT_TRUE(CoveredRows(Mat4(0), Rectangle(-1, -1, 1, 1), kWidth, kHeight).Empty());
  EXPECT_TRUE(CoveredRows(Mat4(1), Rectangle(-1, -1, 1, 1), 0, kHeight).Empty());
  const std::array<Vec3, 2> line{Vec3{-1, -1, 0}, Vec3{1, 1, 0}};
  EXPECT_TRUE(CoveredRows(Mat4(1), line, kWidth, kHeight).Empty());
}

}  // namespace
