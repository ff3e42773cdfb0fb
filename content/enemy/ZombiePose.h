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

  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::SceneObject> _model;
  platform::Ref<platform::MeshRenderer> _body;
  std::vector<platform::Ref<platform::MeshRenderer>> _parts;
};

}  // namespace content::enemy
