/*
 * Copies a mesh into GPU buffers once and draws it from there as indexed triangles. Upload records
 * the buffers and the vertex layout in a vertex array, so Draw only has to bind that array. Upload
 * may be repeated, which refills the same buffers; the destructor deletes them.
 */
#include "platform/frontend/gl/GpuMesh.h"

#include "platform/frontend/gl/GlHeader.h"

#include <cstddef>

namespace platform {

GpuMesh::~GpuMesh() {
  if (_ebo) glDeleteBuffers(1, &_ebo);
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

void GpuMesh::Upload(const MeshData& mesh) {
  if (!_vao) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
  }
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it has to be bound first. It is unbound at the end
  // so that later index buffer bindings cannot change it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  _indexCount = static_cast<int>(mesh.indices.size());
}

void GpuMesh::Draw() const {
  glBindVertexArray(_vao);
  // The null pointer is an offset of 0 into the bound index buffer; the type must match the
  // uint16_t indices uploaded.
  glDrawElements(GL_TRIANGLES, _indexCount, GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace platform
