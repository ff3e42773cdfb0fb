#pragma once
// Tweens of a material property, on top of the generic tween::To (see platform/tween/Tweens.h
// for timing, eases and callbacks).
//
// The renderer forms tween the renderer's own material (made on demand, see MeshRenderer), so
// one zombie dissolves without touching the others, and die quietly with the renderer:
//   tween::MaterialFloat(renderer, Material::PropertyToId("_CutOff"), 2, -2, 1);
// Without a `from`, the tween starts from the property's value when it starts. The shared forms
// change a material every renderer without its own copy draws; the tween keeps it alive.

#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/render/Material.h"
#include "platform/tween/Tween.h"

namespace platform {

class MeshRenderer;
class Object;

namespace tween {

Tween MaterialFloat(MeshRenderer& renderer, int propertyId, float end, float duration);
Tween MaterialFloat(MeshRenderer& renderer, int propertyId, float from, float end, float duration);
Tween MaterialColor(MeshRenderer& renderer, int propertyId, const Color& end, float duration);
Tween MaterialColor(MeshRenderer& renderer, int propertyId, const Color& from, const Color& end, float duration);

Tween MaterialFloat(std::shared_ptr<Material> material, int propertyId, float end, float duration,
                    Object* owner = nullptr);
Tween MaterialColor(std::shared_ptr<Material> material, int propertyId, const Color& end, float duration,
                    Object* owner = nullptr);

}  // namespace tween
}  // namespace platform
