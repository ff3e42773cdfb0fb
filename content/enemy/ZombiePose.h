#pragma once
// Poses of a primitive zombie for the states of its animation controller: a sway while walking,
// a lunge while attacking, a fall when dying. The dissolve of the body's material is copied to
// the other parts when it changes, so the whole zombie dissolves with it (the parts' dissolve is
// written by nothing else).

#include <cstdint>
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

  // pitch * math::Roll(degrees), with the bits of that product, in a quarter of its work while
  // `aboutX` (AboutXAlone(pitch): a rotation about the x axis alone, as a pose's pitch is).
  static platform::Quat PitchTimesRoll(const platform::Quat& pitch, bool aboutX, float degrees);
  static bool AboutXAlone(const platform::Quat& q);

private:
  enum class Pose : uint8_t { Upright, Walk, Attack, Hit, Die, Idle };

  void OnEnable() override;
  void OnLateUpdate() override;
  // The pose of an animator state, by its name; kept while the state stays.
  Pose PoseOf(const platform::AnimatorState* state) {
    return state == _poseState && (!state || state->nameHash == _poseStateHash) ? _pose : TakePoseOf(state);
  }
  Pose TakePoseOf(const platform::AnimatorState* state);
  // The model's rotation for a pose; kept while the pitch and roll stay, and the pitch's half of
  // it while the pitch stays.
  const platform::Quat& PoseRotation(float pitch, float roll);

  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::SceneObject> _model;
  bool _modelIsOwn = false;  // the pose's own object, alive as long as the pose runs
  const platform::AnimatorState* _poseState = nullptr;
  int _poseStateHash = 0;
  Pose _pose = Pose::Upright;
  bool _hasPose = false;  // _pitch, _roll and the rotations are set
  float _pitch = 0;
  float _roll = 0;
  platform::Quat _pitchRotation{1, 0, 0, 0};
  bool _pitchAboutX = false;  // _pitchRotation's y and z are zeros, its w and x finite
  platform::Quat _rotation{1, 0, 0, 0};
  platform::Ref<platform::MeshRenderer> _body;
  std::vector<platform::Ref<platform::MeshRenderer>> _parts;
  // The body's dissolve as last copied to the parts; copied again after a re-enable.
  bool _hasCopiedCutOff = false;
  float _copiedCutOff = 0;
};

}  // namespace content::enemy
