#pragma once
// Low-poly meshes of the primitive shapes, in the object's local space (left-handed, +y up):
//   Box       1 x 1 x 1 around the origin
//   Sphere    diameter 1
//   Capsule   height 2 along y, radius 0.5
//   Cylinder  height 2 along y, radius 0.5
//   Plane     10 x 10 on the xz plane, facing +y
//   Quad      1 x 1 on the xy plane, facing -z (towards a camera looking along +z)
//   Cone      height 1 along y (from -0.5 to 0.5), base diameter 1
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points into the shape, so a
// left-handed view (the engine's cameras) sees the outside counter-clockwise, GL's front face.

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

struct MeshVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles
};

class PrimitiveMeshes {
public:
  static MeshData Build(PrimitiveShape shape);
  static MeshData Box();
  static MeshData Sphere(int rings = 10, int segments = 16);
  static MeshData Capsule(int capRings = 4, int segments = 16);
  static MeshData Cylinder(int segments = 16);
  static MeshData Plane(int cells = 2);
  static MeshData Quad();
  static MeshData Cone(int segments = 16);
};

}  // namespace platform
