#pragma once
// Poses of a primitive zombie for the states of its animation controller: a sway while walking,
// a lunge while attacking, a fall when dying. The dissolve of the body's material is copied to
// the other parts, so the whole zombie dissolves with it.

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace content::enemy {

class ZombiePose : public platform::Component {
public:
  void Bind(platform::Animator* animator, platform::SceneObject* model, platform::MeshRenderer* body,
            std::vector<platform::Ref<platform::MeshRenderer>> parts);

private:
  void OnLateUpdate() override;
  // The model's rotation for a pose; the pitch's half of it is kept while the pitch stays.
  platform::Quat PoseRotation(float pitch, float roll);

  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::SceneObject> _model;
  bool _modelIsOwn = false;  // the pose's own object, alive as long as the pose runs
  bool _hasPitch = false;
  float _pitch = 0;
  platform::Quat _pitchRotation{1, 0, 0, 0};
  platform::Ref<platform::MeshRenderer> _body;
  std::vector<platform::Ref<platform::MeshRenderer>> _parts;
};

}  // namespace content::enemy
