/*
 * Builds each tween from a getter for the start value and a setter for the steps, both passed to
 * To. The renderer forms call GetMaterial inside the lambdas instead of capturing the material, so
 * after SetSharedMaterial drops a copy the next step writes to a fresh one. The shared forms
 * capture the material's shared_ptr and leave the owner to the caller.
 */
#include "platform/render/MaterialTweens.h"

#include <utility>

#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace platform::tween {

// The renderer is the tween's owner: the tween dies with it, so the captured pointer is never
// used after the renderer is gone.

Tween MaterialFloat(MeshRenderer& renderer, int id, float end, float duration) {
  MeshRenderer* r = &renderer;
  // Reading the start value already makes the renderer's own copy. If the property is missing, the
  // getter warns and starts from 0, and the first step adds it.
  return To([r, id] { return r->GetMaterial().GetFloat(id); },
            [r, id](float v) { r->GetMaterial().SetFloat(id, v); }, end, duration, r);
}

Tween MaterialFloat(MeshRenderer& renderer, int id, float from, float end, float duration) {
  MeshRenderer* r = &renderer;
  // The getter returns the captured constant, so a missing property causes no warning and the
  // material is first touched by the setter.
  return To([from] { return from; }, [r, id](float v) { r->GetMaterial().SetFloat(id, v); }, end, duration, r);
}

Tween MaterialColor(MeshRenderer& renderer, int id, const Color& end, float duration) {
  MeshRenderer* r = &renderer;
  return To([r, id] { return r->GetMaterial().GetColor(id); },
            [r, id](Color v) { r->GetMaterial().SetColor(id, v); }, end, duration, r);
}

Tween MaterialColor(MeshRenderer& renderer, int id, const Color& from, const Color& end, float duration) {
  MeshRenderer* r = &renderer;
  return To([from] { return from; }, [r, id](Color v) { r->GetMaterial().SetColor(id, v); }, end, duration, r);
}

Tween MaterialFloat(std::shared_ptr<Material> material, int id, float end, float duration, Object* owner) {
  // Without a material no tween is created, and the caller gets a default Tween.
  if (!material) return {};
  return To([m = material, id] { return m->GetFloat(id); }, [m = material, id](float v) { m->SetFloat(id, v); }, end,
            duration, owner);
}

Tween MaterialColor(std::shared_ptr<Material> material, int id, const Color& end, float duration, Object* owner) {
  if (!material) return {};
  return To([m = material, id] { return m->GetColor(id); }, [m = material, id](Color v) { m->SetColor(id, v); }, end,
            duration, owner);
}

}  // namespace platform::tween
