/*
 * Answers the new-gun event by instantiating that gun's model with an optional effect, then runs
 * two chained tweens on the model. The spin's completion starts the shrink, and the shrink's
 * completion deactivates the model, about one second in all.
 */
#include "game/player/PlayerGunPresentationSystem.h"

#include "game/core/PlayerEvents.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace game::player {

using core::PlayerEvents;

void PlayerGunPresentationSystem::OnCreate() {
  _connections.emplace_back(PlayerEvents::onNewGunSkin.Subscribe(this, &PlayerGunPresentationSystem::SetNewSkin));
}

void PlayerGunPresentationSystem::OnDestroy() {
  _connections.clear();
}

void PlayerGunPresentationSystem::SetNewSkin(int32_t skinIndex) {
  // Levels start at 1, so with three templates 1 to 3 map to entries 0 to 2 and 0 or 4 is ignored.
  if (skinIndex < 1 || skinIndex > static_cast<int32_t>(_gunsTemplates.size())) return;
  platform::SceneObject* model = _gunsTemplates[static_cast<size_t>(skinIndex - 1)].Instantiate();
  if (!model) return;
  platform::Transform& modelTransform = model->transform();
  modelTransform.SetPosition(_performPosition);
  modelTransform.SetLocalScale(_gunSize);

  if (platform::SceneObject* vfx = _vfxTemplate.name.empty() ? nullptr : _vfxTemplate.Instantiate()) {
    vfx->transform().SetPosition(_performPosition);
    vfx->transform().SetLocalScale(modelTransform.LocalScale());
  }

  // Both callbacks run later and look the model up through this Ref, so the chain stops if it has
  // been destroyed.
  const platform::Ref<platform::SceneObject> shown(model);
  platform::tween::Rotate(modelTransform, {360, 360, 360}, 0.75f, platform::RotateMode::FastBeyond360)
      .SetEase(platform::Ease::OutSine)
      .OnComplete([shown] {
        platform::SceneObject* spun = shown.Get();
        if (!spun) return;
        platform::tween::Scale(spun->transform(), platform::Vec3{0, 0, 0}, 0.25f)
            .SetEase(platform::Ease::InBack)
            .OnComplete([shown] {
              if (platform::SceneObject* shrunk = shown.Get()) shrunk->SetActive(false);
            });
      });
}

}  // namespace game::player
