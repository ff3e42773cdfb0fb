#pragma once
// The aiming surface: a screen element that turns horizontal drags into the gunner's aim.
//
// A press vibrates, hides the tutorial hint (for good) and sets `isDrag`, so the shooter draws
// the aim line every frame; each drag step moves the aim position `_tCur` by the horizontal
// movement times `_rotationSpeed` and hands it to the IK resolver, which clamps it to 0..1.
// `_tCur` itself is not clamped: a drag past an end must be undone before the aim comes back.
// A release hides the aim line. Initialize (once per level, after the gunner is created) takes
// the gunner from the PlayerFactory and puts the aim back in the middle.

#include "framework/app/Singleton.h"
#include "platform/core/EnabledSet.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/IPointerHandler.h"

namespace game::player {

class PlayerIKResolver;
class PlayerShootSystem;

class PlayerRotationUIHandler : public framework::app::Singleton<PlayerRotationUIHandler>,
                                public platform::IPointerHandler {
public:
  bool isDrag = false;

  void SetFtueGO(platform::SceneObject* hint) { _ftueGO.Reset(hint); }
  void SetRotationSpeed(float perPixel) { _rotationSpeed = perPixel; }

  platform::SceneObject* ftueGO() const { return _ftueGO.Get(); }
  float rotationSpeed() const { return _rotationSpeed; }
  float tCur() const { return _tCur; }

  void Initialize();

private:
  // Listed while enabled, for readers that ask for every aiming surface often.
  void OnEnable() override { platform::EnabledSet<PlayerRotationUIHandler>::Add(*this); }
  void OnDisable() override { platform::EnabledSet<PlayerRotationUIHandler>::Remove(*this); }
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerDrag(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
  void TouchFeedBack();

  platform::Ref<platform::SceneObject> _ftueGO;
  float _rotationSpeed = 0.005f;
  platform::Ref<platform::SceneObject> _playerTransform;
  platform::Ref<PlayerIKResolver> _playerIKResolver;
  platform::Ref<PlayerShootSystem> _playerShootSystem;
  float _tCur = 0;
};

}  // namespace game::player
