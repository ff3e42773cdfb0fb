#include "platform/frontend/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) { m.vertices.push_back({p, n, uv}); }

// A triangle given in right-handed outward order (cross(b - a, c - a) outward); stored flipped.
void AddTriangle(MeshData& m, int a, int b, int c) {
  m.indices.push_back(static_cast<uint16_t>(a));
  m.indices.push_back(static_cast<uint16_t>(c));
  m.indices.push_back(static_cast<uint16_t>(b));
}

// Four corners in right-handed outward order (counter-clockwise seen from outside, right-handed).
void AddQuadFace(MeshData& m, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal) {
  const int base = static_cast<int>(m.vertices.size());
  AddVertex(m, p0, normal, {0, 0});
  AddVertex(m, p1, normal, {1, 0});
  AddVertex(m, p2, normal, {1, 1});
  AddVertex(m, p3, normal, {0, 1});
  AddTriangle(m, base, base + 1, base + 2);
  AddTriangle(m, base, base + 2, base + 3);
}

// A grid of (rows + 1) x (segments + 1) vertices, row r at angle theta(r) from the top, joined
// into quads. `ring(r, s)` gives position and normal.
template <class RingFn>
void AddLatheGrid(MeshData& m, int rows, int segments, RingFn ring) {
  const int base = static_cast<int>(m.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    for (int s = 0; s <= segments; ++s) {
      Vec3 p, n;
      ring(r, s, p, n);
      AddVertex(m, p, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rows});
    }
  }
  const int stride = segments + 1;
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int i0 = base + r * stride + s;
      const int i1 = i0 + 1;
      const int i2 = i0 + stride;
      const int i3 = i2 + 1;
      // Rows go downward and segments turn from +x towards +z (counter-clockwise seen from
      // above in a right-handed frame), so (i0, i1, i3) winds outward in right-handed terms.
      AddTriangle(m, i0, i1, i3);
      AddTriangle(m, i0, i3, i2);
    }
  }
}

Vec3 Around(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

void AddDisc(MeshData& m, float y, float radius, int segments, bool up) {
  const Vec3 normal{0, up ? 1.0f : -1.0f, 0};
  const int centre = static_cast<int>(m.vertices.size());
  AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const Vec3 d = Around(2 * kPi * s / segments);
    AddVertex(m, d * radius + Vec3{0, y, 0}, normal, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
  }
  for (int s = 0; s < segments; ++s) {
    const int a = centre + 1 + s;
    const int b = a + 1;
    // Turning from +x towards +z is clockwise seen from above in a right-handed frame.
    if (up) AddTriangle(m, centre, b, a);
    else AddTriangle(m, centre, a, b);
  }
}

}  // namespace

MeshData PrimitiveMeshes::Build(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return Box();
    case PrimitiveShape::Sphere: return Sphere();
    case PrimitiveShape::Capsule: return Capsule();
    case PrimitiveShape::Cylinder: return Cylinder();
    case PrimitiveShape::Plane: return Plane();
    case PrimitiveShape::Quad: return Quad();
    case PrimitiveShape::Cone: return Cone();
  }
  return Box();
}

MeshData PrimitiveMeshes::Box() {
  MeshData m;
  const float h = 0.5f;
  // +x, -x, +y, -y, +z, -z
  AddQuadFace(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  AddQuadFace(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  AddQuadFace(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  AddQuadFace(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  AddQuadFace(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  AddQuadFace(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

MeshData PrimitiveMeshes::Sphere(int rings, int segments) {
  MeshData m;
  const float radius = 0.5f;
  AddLatheGrid(m, rings, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    const float theta = kPi * r / rings;
    const Vec3 d = Around(2 * kPi * s / segments);
    n = Vec3{d.x * std::sin(theta), std::cos(theta), d.z * std::sin(theta)};
    p = n * radius;
  });
  return m;
}

MeshData PrimitiveMeshes::Capsule(int capRings, int segments) {
  MeshData m;
  const float radius = 0.5f, halfBody = 0.5f;
  // Top cap (capRings rows), the body (one row), the bottom cap (capRings rows): the body rows
  // share the equator rings of the caps, so the whole outline is one grid.
  const int rows = capRings * 2 + 1;
  AddLatheGrid(m, rows, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    float theta, yOffset;
    if (r <= capRings) {
      theta = 0.5f * kPi * r / capRings;
      yOffset = halfBody;
    } else {
      theta = 0.5f * kPi + 0.5f * kPi * (r - capRings - 1) / capRings;
      yOffset = -halfBody;
    }
    const Vec3 d = Around(2 * kPi * s / segments);
    n = Vec3{d.x * std::sin(theta), std::cos(theta), d.z * std::sin(theta)};
    p = n * radius + Vec3{0, yOffset, 0};
  });
  return m;
}

MeshData PrimitiveMeshes::Cylinder(int segments) {
  MeshData m;
  const float radius = 0.5f, half = 1.0f;
  AddLatheGrid(m, 1, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    n = Around(2 * kPi * s / segments);
    p = n * radius + Vec3{0, r == 0 ? half : -half, 0};
  });
  AddDisc(m, half, radius, segments, true);
  AddDisc(m, -half, radius, segments, false);
  return m;
}

MeshData PrimitiveMeshes::Plane(int cells) {
  MeshData m;
  const float size = 10, step = size / cells;
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j)
      AddVertex(m, {-size / 2 + j * step, 0, -size / 2 + i * step}, {0, 1, 0},
                {static_cast<float>(j) / cells, static_cast<float>(i) / cells});
  const int stride = cells + 1;
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const int a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
      // x grows with j, z with i: (a, c, d) turns from +z towards +x, outward (+y) right-handed.
      AddTriangle(m, a, c, d);
      AddTriangle(m, a, d, b);
    }
  }
  return m;
}

MeshData PrimitiveMeshes::Quad() {
  MeshData m;
  const float h = 0.5f;
  AddQuadFace(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
  // Texture coordinates as seen from the front: u to the right (+x), v up.
  m.vertices[0].uv = {0, 0};
  m.vertices[1].uv = {0, 1};
  m.vertices[2].uv = {1, 1};
  m.vertices[3].uv = {1, 0};
  return m;
}

MeshData PrimitiveMeshes::Cone(int segments) {
  MeshData m;
  const float radius = 0.5f, half = 0.5f;
  // The side: one ring at the base and one at the apex (split per segment so each keeps its
  // own slanted normal).
  const float slope = radius / (2 * half);  // the normal's y part relative to its radial part
  AddLatheGrid(m, 1, segments, [&](int r, int s, Vec3& p, Vec3& n) {
    const Vec3 d = Around(2 * kPi * s / segments);
    n = glm::normalize(Vec3{d.x, slope, d.z});
    p = r == 0 ? Vec3{0, half, 0} : d * radius + Vec3{0, -half, 0};
  });
  AddDisc(m, -half, radius, segments, false);
  return m;
}

}  // namespace platform
