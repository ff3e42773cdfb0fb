#pragma once
// A mesh uploaded to the GPU: attribute 0 position, 1 normal, 2 uv. Needs a current GL context.

#include "platform/frontend/PrimitiveMeshes.h"

namespace platform {

class GpuMesh {
public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& mesh);
  void Draw() const;
  int IndexCount() const { return _indexCount; }

private:
  unsigned _vao = 0, _vbo = 0, _ebo = 0;
  int _indexCount = 0;
};

}  // namespace platform
