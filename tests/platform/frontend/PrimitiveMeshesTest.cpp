/*
 * Builds the primitive meshes and checks their geometry. One parameterised test runs for each row
 * of the shape table and compares the bounding box, the normals and the triangle winding. Two
 * plain tests then bound the vertex counts of the round shapes and pin the normals and texture
 * coordinates of the flat ones.
 */
#include "platform/frontend/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using platform::MeshData;
using platform::PrimitiveMeshes;
using platform::PrimitiveShape;
using platform::Vec3;

struct ShapeCase {
  PrimitiveShape shape;
  const char* name;
  // The vertices must reach these bounds on each axis, not merely stay within them.
  Vec3 min, max;
  bool closed;  // normals point away from the origin
};

class PrimitiveMeshesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshesTest, FillsItsBoxWithUnitNormalsAndInwardCrossProducts) {
  const ShapeCase& c = GetParam();
  const MeshData mesh = PrimitiveMeshes::Build(c.shape);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);

  // Starting from reversed extremes lets the first vertex set both corners.
  Vec3 lo{1e9f}, hi{-1e9f};
  for (const auto& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    if (c.closed) {
      // The small negative limit admits normals at right angles to the position, where rounding
      // may fall just below zero.
      EXPECT_GT(glm::dot(v.normal, v.position), -1e-4f) << c.name;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
    EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
  }

  int real = 0;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& d = mesh.vertices[mesh.indices[i + 2]];
    const Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
    // The cross product's length is twice the triangle's area, so a triangle with two corners at
    // one point gives about zero and has no winding to check.
    if (glm::length(cross) < 1e-7f) continue;  // the rows that meet at a pole
    ++real;
    // The sum is not normalised because only the sign of the dot product matters.
    const Vec3 normal = a.normal + b.normal + d.normal;
    // The winding must make the cross product point against the normals. For the quad, whose
    // normals are (0, 0, -1), it must have a positive z.
    EXPECT_LT(glm::dot(cross, normal), 0) << c.name << " triangle " << i / 3;
  }
  // Without this count, a mesh made only of skipped triangles would pass.
  EXPECT_GT(real, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshesTest,
    ::testing::Values(ShapeCase{PrimitiveShape::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{PrimitiveShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{PrimitiveShape::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      ShapeCase{PrimitiveShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      ShapeCase{PrimitiveShape::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{PrimitiveShape::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, false},
                      ShapeCase{PrimitiveShape::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshes, RoundShapesStayLowPoly) {
  for (PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Capsule}) {
    const size_t count = PrimitiveMeshes::Build(shape).vertices.size();
    EXPECT_GE(count, 120u);
    EXPECT_LE(count, 480u);
  }
}

TEST(PrimitiveMeshes, FlatShapesFaceTheirSide) {
  for (const auto& v : PrimitiveMeshes::Plane().vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  const MeshData quad = PrimitiveMeshes::Quad();
  // The quad spans -0.5 to 0.5, so the corner at (-0.5, 0.5) must have uv (0, 1). The comparisons
  // are exact, with no tolerance.
  for (const auto& v : quad.vertices) {
    EXPECT_EQ(v.normal, Vec3(0, 0, -1));
    // Seen from the front (+x to the right), u grows to the right and v upward.
    EXPECT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_EQ(v.uv.y, v.position.y + 0.5f);
  }
}

}  // namespace
