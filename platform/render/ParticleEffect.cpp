/*
 * Runs a burst particle effect lazily: Simulate records the length of each step and ages the
 * bursts, while CatchUp later moves the particles themselves. Play sizes the pool and queues a
 * burst, which the next Simulate emits with a newly seeded generator; loop repeats go on drawing
 * from that generator. Live particles fill the first `_alive` places of `_pool`, and `_bursts`
 * tells when the last has expired without visiting them. Code that adds particles must call
 * CatchUp first, because kept steps apply to every live particle.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
// The same bits (a setting changed from 0 to -0 moves the particles differently).
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The generator of a play, seeded as new. Seeding walks the whole table several times, and most
// effects play with the small seeds (their seed plus a play count from 0): those are seeded once
// and copied.
SubtractiveRandom SeededRandom(int seed) {
  constexpr int kKept = 256;
  static std::array<std::optional<SubtractiveRandom>, kKept> kept;
  static const bool registered = StaticResets::Register([] { kept.fill(std::nullopt); });
  (void)registered;
  if (seed < 0 || seed >= kKept) return SubtractiveRandom(seed);
  std::optional<SubtractiveRandom>& slot = kept[static_cast<size_t>(seed)];
  if (!slot) slot.emplace(seed);
  // Returns a copy, so the caller's draws do not advance the kept generator.
  return *slot;
}
}  // namespace

void ParticleEffect::Play() {
  // Drops expired particles first, so that `_alive` below is the true count.
  CatchUp();
  const size_t burst = static_cast<size_t>(std::max(burstCount, 0));
  size_t cycles = 1;
  // The number of bursts that can be alive together: a lifetime of 2.5 with a duration of 1 gives
  // 3. With 10 particles a burst and an empty pool, the first Play needs 30 places, and a second
  // one before the next Simulate needs 40.
  if (loop && duration > 0) cycles = static_cast<size_t>(std::floor(std::max(lifetime, 0.0f) / duration)) + 1;
  ++_pendingBursts;
  const size_t needed = _alive + burst * (cycles + _pendingBursts - 1);
  if (_pool.size() < needed) {
    _pool.resize(needed);
    // A burst is listed only if it added a particle, so there are never more bursts than places in
    // the pool.
    _bursts.reserve(needed);
  }
  _keptSteps.reserve(kMaxKeptSteps);

  _playing = true;
  _played = true;
  _time = 0;
  SetFrameHookAsleep(FrameHook::LateUpdate, false);
}

// Queued bursts are dropped, but particles already out live on unless `clear` is set.
void ParticleEffect::Stop(bool clear) {
  _playing = false;
  _pendingBursts = 0;
  if (clear) Clear();
  NoteIdle();
}

void ParticleEffect::Clear() {
  _alive = 0;
  _keptSteps.clear();
  _bursts.clear();
}

void ParticleEffect::NoteIdle() {
  // A stop action still to apply waits for the next simulation.
  if (!IsAlive() && _pendingBursts == 0 && !_played) SetFrameHookAsleep(FrameHook::LateUpdate, true);
}

void ParticleEffect::Emit() {
  // The kept steps lie before this burst; replayed later, they would age and move the new
  // particles too.
  CatchUp();
  const size_t before = _alive;
  const Vec3 origin = transform().Position();
  const Quat rotation = transform().Rotation();
  const int count = std::max(burstCount, 0);
  // The pool does not grow here: Play must have made room, and particles beyond its size are left
  // out. The order of the draws below decides the look of a seed, so moving or adding one changes
  // all that follow.
  for (int n = 0; n < count && _alive < _pool.size(); ++n) {
    Vec3 direction;
    Vec3 offset;
    if (shape == ParticleShape::Sphere) {
      // An even draw of z with an even angle around it spreads the directions evenly over the
      // sphere.
      const float z = 2 * NextFloat() - 1;
      const float phi = 2 * kPi * NextFloat();
      const float r = std::sqrt(std::max(0.0f, 1 - z * z));
      direction = {r * std::cos(phi), r * std::sin(phi), z};
      offset = direction * (shapeRadius * NextFloat());
    } else {
      const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
      // Draws the cosine evenly between `cosMax` and 1, which covers the cone's cap evenly. At 60
      // degrees `cosMax` is 0.5, and a draw of 0.5 gives 0.75, about 41 degrees off the axis.
      const float cosTheta = 1 - NextFloat() * (1 - cosMax);
      const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
      const float phi = 2 * kPi * NextFloat();
      direction = rotation * Vec3{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
      // The square root spreads the points evenly over the disc's area: a draw of 0.25 lands at
      // half the radius, which encloses a quarter of the area.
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
  if (_alive > before) _bursts.push_back({0, lifetime});
}

// Replays the steps one by one with the settings they were recorded under. Adding them into one
// long step would change the paths and the rounding of the ages.
void ParticleEffect::CatchUp() const {
  if (_keptSteps.empty()) return;
  const StepSettings& s = _keptSettings;
  for (const float seconds : _keptSteps) {
    for (size_t i = 0; i < _alive;) {
      Particle& p = _pool[i];
      p.age += seconds;
      if (p.age >= p.lifetime) {
        // The last live particle fills the gap and `i` stays, so that particle still gets this
        // step.
        p = _pool[--_alive];
        continue;
      }
      // Velocity changes before position: from rest, gravity 10 over 0.1 s gives -1 and a move of
      // -0.1 in the same step.
      p.velocity.y -= s.gravity * seconds;
      p.position += p.velocity * seconds;
      ++i;
    }
  }
  _keptSteps.clear();
  // Colour and size depend on the age alone: the last step's are the ones that stay.
  for (size_t i = 0; i < _alive; ++i) {
    Particle& p = _pool[i];
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    p.color = s.color;
    if (s.fadeOut) p.color.a = s.color.a * (1 - t);
    // With size 2, `endSizeScale` 3 and a quarter of the life gone, this gives 2 * (1 + 2 * 0.25)
    // = 3.
    p.size = s.size * (1 + (s.endSizeScale - 1) * t);
  }
}

void ParticleEffect::Simulate(float seconds) {
  for (; _pendingBursts > 0; --_pendingBursts) {
    // Each play shifts the seed by one, so repeated plays differ yet come out in the same
    // sequence.
    _random.emplace(SeededRandom(randomSeed + static_cast<int>(_plays++)));
    Emit();
  }
  // With time standing still, queued bursts have appeared but nothing ages; the negated test also
  // catches NaN.
  if (!(seconds > 0)) {
    NoteIdle();
    return;
  }
  if (!_bursts.empty()) {
    const StepSettings now{gravity, color, fadeOut, size, endSizeScale};
    const StepSettings& kept = _keptSettings;
    const bool sameSettings = Same(now.gravity, kept.gravity) && Same(now.color.r, kept.color.r) &&
                              Same(now.color.g, kept.color.g) && Same(now.color.b, kept.color.b) &&
                              Same(now.color.a, kept.color.a) && now.fadeOut == kept.fadeOut && Same(now.size, kept.size) &&
                              Same(now.endSizeScale, kept.endSizeScale);
    // All kept steps share one set of settings, so a change must first apply the steps recorded
    // under the old ones.
    if (!sameSettings || _keptSteps.size() >= kMaxKeptSteps) CatchUp();
    _keptSettings = now;
    _keptSteps.push_back(seconds);
    // The same sums and comparison as each particle's own age and lifetime.
    for (size_t i = 0; i < _bursts.size();) {
      Burst& b = _bursts[i];
      b.age += seconds;
      if (b.age >= b.lifetime) {
        b = _bursts.back();
        _bursts.pop_back();
        continue;
      }
      ++i;
    }
    // No burst left means every particle has expired, so the kept steps are dropped without being
    // run.
    if (_bursts.empty()) Clear();
  }
  if (_playing) {
    _time += seconds;
    // Must come before the loop branch, whose `while` would never end with a duration of 0.
    if (duration <= 0) {
      _playing = false;
    } else if (loop) {
      while (_time >= duration) {
        // Keeps the remainder, so the rhythm does not drift: at time 2.3 with duration 1 it emits
        // twice and leaves 0.3.
        _time -= duration;
        Emit();
      }
    } else if (_time >= duration) {
      _playing = false;
    }
  }
  if (!IsAlive()) ApplyStopAction();
  NoteIdle();
}

void ParticleEffect::ApplyStopAction() {
  if (!_played) return;
  // Cleared before the action, so it is applied at most once per play.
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
  // Disabling the effect midway also cancels its stop action.
  _played = false;
  Clear();
  if (RenderWorld* world = RenderWorld::Find()) world->Remove(*this);
}

}  // namespace platform
