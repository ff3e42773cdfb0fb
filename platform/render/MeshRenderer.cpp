/*
 * Holds the choice between shared and own material, and lists the renderer in RenderWorld while it
 * is enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderWorld.h"

namespace platform {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  // References handed out earlier by GetMaterial dangle after this.
  _own.reset();
}

Material& MeshRenderer::GetMaterial() {
  if (!_own) {
    _own = _shared ? std::make_unique<Material>(*_shared) : std::make_unique<Material>();
    _own->SetName(_own->Name() + " (Instance)");
  }
  return *_own;
}

void MeshRenderer::OnEnable() { RenderWorld::Get().Add(*this); }

void MeshRenderer::OnDisable() {
  if (RenderWorld* world = RenderWorld::Find()) world->Remove(*this);
}

}  // namespace platform
