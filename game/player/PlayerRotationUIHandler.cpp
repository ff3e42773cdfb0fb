/*
 * Connects pointer input on the aiming surface to the gunner's IK resolver and shooter. Initialize
 * must run after the gunner exists, since its parts are looked up there and kept; a missing one
 * just leaves its step out. isDrag is the state shared with PlayerShootSystem, which reads it in
 * its update.
 */
#include "game/player/PlayerRotationUIHandler.h"

#include "game/core/IHapticService.h"
#include "game/core/ServiceDI.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerIKResolver.h"
#include "game/player/PlayerShootSystem.h"
#include "platform/tween/Tweens.h"

namespace game::player {

void PlayerRotationUIHandler::Initialize() {
  PlayerFactory* factory = PlayerFactory::Instance();
  platform::SceneObject* gunner = factory ? factory->objReference.Get() : nullptr;
  _playerTransform.Reset(gunner);
  _playerIKResolver.Reset(gunner ? gunner->GetComponent<PlayerIKResolver>() : nullptr);
  _playerShootSystem.Reset(gunner ? gunner->GetComponent<PlayerShootSystem>() : nullptr);
  _tCur = 0.5f;
}

void PlayerRotationUIHandler::OnPointerDown(const platform::PointerEvent&) { TouchFeedBack(); }

void PlayerRotationUIHandler::TouchFeedBack() {
  if (auto haptics = core::ServiceDI::get().GetSingle<core::IHapticService>())
    haptics->Vibrate(core::HapticPreset::LightImpact);
  if (platform::SceneObject* hint = _ftueGO.Get())
    platform::tween::Scale(hint->transform(), platform::Vec3{0, 0, 0}, 0.25f).SetEase(platform::Ease::InBack);
  isDrag = true;
}

void PlayerRotationUIHandler::OnPointerDrag(const platform::PointerEvent& e) {
  if (!_playerTransform) return;
  // At the default 0.005 per pixel, 100 pixels move the aim by 0.5, from the middle to an end.
  _tCur += e.delta.x * _rotationSpeed;
  if (PlayerIKResolver* resolver = _playerIKResolver.Get()) resolver->StartIKAnimation(_tCur);
}

void PlayerRotationUIHandler::OnPointerUp(const platform::PointerEvent&) {
  if (PlayerShootSystem* shooter = _playerShootSystem.Get()) shooter->HideAimLine();
  // If this stayed true, the shooter's next update could switch the aim line back on.
  isDrag = false;
}

}  // namespace game::player
