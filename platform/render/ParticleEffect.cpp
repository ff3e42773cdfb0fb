/*
 * Simulates bursts of particles in world space, in a pool whose first _alive entries are the live
 * ones. Play only sizes the pool and queues a burst; the next Simulate, called from OnLateUpdate,
 * emits it, then ages and moves the particles, repeats looping bursts and applies the stop action
 * at the end. The late-update hook sleeps while there is nothing to do, so Play wakes it.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

void ParticleEffect::Play() {
  const size_t burst = static_cast<size_t>(std::max(burstCount, 0));
  size_t cycles = 1;
  // Counts how many looping bursts can be alive together: lifetime 2.5 and duration 1 give 3.
  if (loop && duration > 0) cycles = static_cast<size_t>(std::floor(std::max(lifetime, 0.0f) / duration)) + 1;
  ++_pendingBursts;
  // With 10 particles per burst, 3 cycles and nothing alive, one queued burst needs 30 slots and a
  // second Play before the next simulation raises that to 40.
  const size_t needed = _alive + burst * (cycles + _pendingBursts - 1);
  if (_pool.size() < needed) _pool.resize(needed);

  _playing = true;
  _played = true;
  _time = 0;
  SetFrameHookAsleep(FrameHook::LateUpdate, false);
}

void ParticleEffect::Stop(bool clear) {
  _playing = false;
  _pendingBursts = 0;
  // Without clear, live particles age out normally; _played stays set either way, so the stop
  // action still applies.
  if (clear) _alive = 0;
  NoteIdle();
}

void ParticleEffect::NoteIdle() {
  // A stop action still to apply waits for the next simulation.
  if (!IsAlive() && _pendingBursts == 0 && !_played) SetFrameHookAsleep(FrameHook::LateUpdate, true);
}

void ParticleEffect::Emit() {
  const Vec3 origin = transform().Position();
  const Quat rotation = transform().Rotation();
  const int count = std::max(burstCount, 0);
  // The pool does not grow here, so particles that find no free slot are dropped.
  for (int n = 0; n < count && _alive < _pool.size(); ++n) {
    Vec3 direction;
    Vec3 offset;
    if (shape == ParticleShape::Sphere) {
      // An even spread of z with an even angle covers the sphere's surface evenly. No rotation is
      // needed, as the distribution looks the same from every side.
      const float z = 2 * NextFloat() - 1;
      const float phi = 2 * kPi * NextFloat();
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {r * std::cos(phi), r * std::sin(phi), z};
      offset = direction * (shapeRadius * NextFloat());
    } else {
      const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
      // Spreading the cosine evenly, rather than the angle, keeps directions even over the cap
      // around local z. The angle is measured from the axis, so 90 gives a half sphere.
      const float cosTheta = 1 - NextFloat() * (1 - cosMax);
      const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
      const float phi = 2 * kPi * NextFloat();
      direction = rotation * Vec3{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
      // The square root spreads the points evenly over the disc: a draw of 0.25 lands at half the
      // radius.
      const float radius = shapeRadius * std::sqrt(NextFloat());
      const float angle = 2 * kPi * NextFloat();
      offset = rotation * Vec3{radius * std::cos(angle), radius * std::sin(angle), 0};
    }
    const float particleSpeed = speed + speedVariation * (2 * NextFloat() - 1);
    Particle& p = _pool[_alive++];
    p.position = origin + offset;
    p.velocity = direction * particleSpeed;
    p.color = color;
    p.size = size;
    p.age = 0;
    p.lifetime = lifetime;
  }
}

void ParticleEffect::Simulate(float seconds) {
  for (; _pendingBursts > 0; --_pendingBursts) {
    // Reseeding for each queued burst makes it repeatable for a given seed and play count; looping
    // bursts continue the current sequence.
    _random.emplace(randomSeed + static_cast<int>(_plays++));
    Emit();
  }
  // With time stopped, queued bursts still appear, but nothing ages and no stop action is applied.
  if (!(seconds > 0)) {
    NoteIdle();
    return;
  }
  for (size_t i = 0; i < _alive;) {
    Particle& p = _pool[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last live particle fills the gap, and i stays put so that it is simulated too.
      p = _pool[--_alive];
      continue;
    }
    p.velocity.y -= gravity * seconds;
    p.position += p.velocity * seconds;
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    p.color = color;
    if (fadeOut) p.color.a = color.a * (1 - t);
    // Size 2 with an end scale of 0.5 is 1.5 at half life.
    p.size = size * (1 + (endSizeScale - 1) * t);
    ++i;
  }
  if (_playing) {
    _time += seconds;
    if (duration <= 0) {
      _playing = false;
    } else if (loop) {
      // One long step can owe several bursts: duration 0.5 and time 1.2 emit two and leave 0.2.
      while (_time >= duration) {
        _time -= duration;
        Emit();
      }
    } else if (_time >= duration) {
      _playing = false;
    }
  }
  if (!IsAlive()) ApplyStopAction();
  // This must follow ApplyStopAction, which clears _played; while that is set the hook is kept
  // awake.
  NoteIdle();
}

void ParticleEffect::ApplyStopAction() {
  if (!_played) return;
  _played = false;
  switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: sceneObject().SetActive(false); break;
    case ParticleStopAction::Destroy: Destroy(&sceneObject()); break;
  }
}

void ParticleEffect::OnLateUpdate() { Simulate(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleEffect::OnEnable() {
  RenderWorld::Get().Add(*this);
  if (playOnAwake) Play();
  else NoteIdle();
}

void ParticleEffect::OnDisable() {
  _playing = false;
  _pendingBursts = 0;
  _played = false;
  _alive = 0;
  if (RenderWorld* world = RenderWorld::Find()) world->Remove(*this);
}

}  // namespace platform
