#include "content/enemy/ZombiePose.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "game/enemy/EnemyDieState.h"

namespace content::enemy {

namespace {

constexpr float kWalkLean = 8;
constexpr float kWalkSway = 6;
constexpr float kLunge = 30;
constexpr float kFall = 85;
constexpr float kFlinch = 12;

}  // namespace

void ZombiePose::Bind(platform::Animator* animator, platform::SceneObject* model, platform::MeshRenderer* body,
                      std::vector<platform::Ref<platform::MeshRenderer>> parts) {
  _animator.Reset(animator);
  _model.Reset(model);
  _modelIsOwn = model == &sceneObject();
  _body.Reset(body);
  _parts = std::move(parts);
}

void ZombiePose::OnLateUpdate() {
  const platform::Animator* animator = _animator.Get();
  platform::SceneObject* model = _modelIsOwn ? &sceneObject() : _model.Get();
  if (!animator || !model) return;
  const platform::AnimatorStateInfo state = animator->GetCurrentStateInfo();
  const float progress = std::clamp(state.normalizedTime, 0.0f, 1.0f);
  const float cycle = state.normalizedTime - std::floor(state.normalizedTime);
  constexpr float pi = std::numbers::pi_v<float>;

  float pitch = kWalkLean;
  float roll = 0;
  if (state.IsName("Walk")) roll = kWalkSway * std::sin(cycle * 2 * pi);
  else if (state.IsName("Attack")) pitch = kWalkLean + kLunge * std::sin(progress * pi);
  else if (state.IsName("Hit")) pitch = kWalkLean - kFlinch * (1 - progress);
  else if (state.IsName("Die")) pitch = kWalkLean - (kWalkLean + kFall) * std::min(1.0f, progress * 1.5f);
  else if (state.IsName("Idle")) pitch = 0;
  model->transform().SetLocalRotation(PoseRotation(pitch, roll));

  platform::MeshRenderer* body = _body.Get();
  if (!body || !body->HasOwnMaterial()) return;
  const float cutOff = body->GetMaterial().GetFloat(game::enemy::EnemyDieState::CutOff);
  for (const auto& ref : _parts)
    if (platform::MeshRenderer* part = ref.Get()) part->GetMaterial().SetFloat(game::enemy::EnemyDieState::CutOff, cutOff);
}

platform::Quat ZombiePose::PoseRotation(float pitch, float roll) {
  // Bit for bit what SetLocalEulerAngles({pitch, 0, roll}) would write.
  if (!_hasPitch || std::bit_cast<uint32_t>(pitch) != std::bit_cast<uint32_t>(_pitch)) {
    _hasPitch = true;
    _pitch = pitch;
    _pitchRotation = platform::math::YawPitch(pitch, 0);
  }
  return _pitchRotation * platform::math::Roll(roll);
}

}  // namespace content::enemy
