#pragma once
// A primitive shape drawn with a material. The shape fills the unit cube of its object's
// transform (a box of side 1, a sphere of diameter 1, a capsule and a cylinder of height 2 and
// diameter 1 along y, a plane of 10 x 10 facing +y, a quad of 1 x 1 facing -z, a cone of
// height 1 and base diameter 1 along y).
//
// The shared material may be shared by many renderers. GetMaterial gives this renderer its own
// copy, made from the shared one by the first call (a default "Lit" material when there is
// none); from then on the renderer draws its copy, and the shared one is left untouched.
// Setting a new shared material drops the copy.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

class MeshRenderer : public Component {
public:
  PrimitiveShape shape = PrimitiveShape::Box;
  bool castShadows = true;

  void SetSharedMaterial(std::shared_ptr<Material> material);
  Material* SharedMaterial() const { return _shared.get(); }
  const std::shared_ptr<Material>& SharedMaterialPtr() const { return _shared; }

  // This renderer's own material, made on the first call.
  Material& GetMaterial();
  bool HasOwnMaterial() const { return _own != nullptr; }
  // The own copy if GetMaterial made one, else null (makes none).
  const Material* OwnMaterial() const { return _own.get(); }
  // What is drawn: the own copy, else the shared material, else null (the renderer's default).
  const Material* RenderMaterial() const { return _own ? _own.get() : _shared.get(); }

private:
  void OnEnable() override;
  void OnDisable() override;

  std::shared_ptr<Material> _shared;
  std::unique_ptr<Material> _own;

  friend class RenderWorld;
  uint32_t _renderSlot = UINT32_MAX;  // where the render world lists it
};

}  // namespace platform
