#include "content/enemy/ZombiePose.h"

#include "platform/base/StableMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>

#include "game/enemy/EnemyDieState.h"

namespace content::enemy {

namespace {

constexpr float kWalkLean = 8;
constexpr float kWalkSway = 6;
constexpr float kLunge = 30;
constexpr float kFall = 85;
constexpr float kFlinch = 12;

// t - floor(t), the fraction of a loop: below 2^23 a positive t's floor is its truncation to
// an integer, which a float holds exactly (zeros, of either sign, take floor: -0 - floor(-0)
// is +0, -0 - 0 would be -0).
float Fraction(float t) {
  const float whole = t > 0 && t < 8388608.0f ? static_cast<float>(static_cast<int32_t>(t)) : std::floor(t);
  return t - whole;
}

}  // namespace

void ZombiePose::Bind(platform::Animator* animator, platform::SceneObject* model, platform::MeshRenderer* body,
                      std::vector<platform::Ref<platform::MeshRenderer>> parts) {
  _animator.Reset(animator);
  _model.Reset(model);
  _modelIsOwn = model == &sceneObject();
  _body.Reset(body);
  _parts = std::move(parts);
  _hasCopiedCutOff = false;
}

void ZombiePose::OnEnable() { _hasCopiedCutOff = false; }

namespace {

// The roll is AngleAxisRadians(glm::radians(degrees), Forward), taken the same steps. While
// the pitch turns about x alone (its y and z are zeros; `aboutX`) and the roll about z alone,
// twelve of glm's sixteen terms are zeros, and adding a zero to a sum leaves it as it is
// unless the sum is zero itself: while the four other terms are not zero, they are the
// product. A zero there (a roll or pitch of 0, an underflow) takes the whole product, whose
// zeros decide the signs, and so does a term that is not finite (a huge angle's sine can be),
// which would make NaN of a zero term.
[[gnu::always_inline]] inline platform::Quat PitchTimesRollInline(const platform::Quat& pitch, bool aboutX, float degrees) {
  const float half = glm::radians(degrees) * 0.5f;
  float sine = 0, cosine = 0;
  platform::stable::SinCos(half, sine, cosine);
  if (aboutX) {
    const float w = pitch.w * cosine, x = pitch.x * cosine, y = pitch.x * sine, z = pitch.w * sine;
    // All four finite and not zero, which makes the sine and cosine finite, and every zero term a zero.
    const float all = std::fabs((w * x) * (y * z));
    if (all > 0 && all <= std::numeric_limits<float>::max()) return platform::Quat(w, x, -y, z);
  }
  return pitch * platform::Quat(cosine, platform::math::Forward * sine);
}

}  // namespace

platform::Quat ZombiePose::PitchTimesRoll(const platform::Quat& pitch, bool aboutX, float degrees) {
  return PitchTimesRollInline(pitch, aboutX, degrees);
}

bool ZombiePose::AboutXAlone(const platform::Quat& q) {
  return q.y == 0 && q.z == 0 && std::isfinite(q.w) && std::isfinite(q.x);
}

ZombiePose::Pose ZombiePose::TakePoseOf(const platform::AnimatorState* state) {
  _poseState = state;
  _poseStateHash = state ? state->nameHash : 0;
  const std::string_view name = state ? std::string_view(state->name) : std::string_view();
  if (name == "Walk") _pose = Pose::Walk;
  else if (name == "Attack") _pose = Pose::Attack;
  else if (name == "Hit") _pose = Pose::Hit;
  else if (name == "Die") _pose = Pose::Die;
  else if (name == "Idle") _pose = Pose::Idle;
  else _pose = Pose::Upright;
  return _pose;
}

[[gnu::always_inline]] inline const platform::Quat& ZombiePose::PoseRotation(float pitch, float roll) {
  // Bit for bit what SetLocalEulerAngles({pitch, 0, roll}) would write.
  if (!_hasPose || std::bit_cast<uint32_t>(pitch) != std::bit_cast<uint32_t>(_pitch)) {
    _hasPose = false;
    _pitch = pitch;
    _pitchRotation = platform::math::YawPitch(pitch, 0);
    _pitchAboutX = AboutXAlone(_pitchRotation);
  }
  if (!_hasPose || std::bit_cast<uint32_t>(roll) != std::bit_cast<uint32_t>(_roll)) {
    _hasPose = true;
    _roll = roll;
    _rotation = PitchTimesRollInline(_pitchRotation, _pitchAboutX, roll);
  }
  return _rotation;
}

void ZombiePose::OnLateUpdate() {
  const platform::Animator* animator = _animator.Get();
  platform::SceneObject* model = _modelIsOwn ? &sceneObject() : _model.Get();
  if (!animator || !model) return;
  const platform::AnimatorState* state = animator->CurrentState();
  const float normalizedTime = state ? animator->NormalizedTime() : 0.0f;
  const float progress = std::clamp(normalizedTime, 0.0f, 1.0f);
  constexpr float pi = std::numbers::pi_v<float>;

  float pitch = kWalkLean;
  float roll = 0;
  switch (PoseOf(state)) {
    case Pose::Walk: roll = kWalkSway * platform::stable::Sin(Fraction(normalizedTime) * 2 * pi); break;
    case Pose::Attack: pitch = kWalkLean + kLunge * platform::stable::Sin(progress * pi); break;
    case Pose::Hit: pitch = kWalkLean - kFlinch * (1 - progress); break;
    case Pose::Die: pitch = kWalkLean - (kWalkLean + kFall) * std::min(1.0f, progress * 1.5f); break;
    case Pose::Idle: pitch = 0; break;
    case Pose::Upright: break;
  }
  model->transform().SetLocalRotation(PoseRotation(pitch, roll));

  platform::MeshRenderer* body = _body.Get();
  if (!body || !body->HasOwnMaterial()) return;
  const float cutOff = body->GetMaterial().GetFloat(game::enemy::EnemyDieState::CutOff);
  // The parts already hold the value copied last: only a change is copied.
  if (_hasCopiedCutOff && std::bit_cast<uint32_t>(cutOff) == std::bit_cast<uint32_t>(_copiedCutOff)) return;
  _hasCopiedCutOff = true;
  _copiedCutOff = cutOff;
  for (const auto& ref : _parts)
    if (platform::MeshRenderer* part = ref.Get()) part->GetMaterial().SetFloat(game::enemy::EnemyDieState::CutOff, cutOff);
}

}  // namespace content::enemy
