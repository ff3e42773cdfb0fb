#pragma once
// A burst particle effect, simulated on the CPU; the renderer only draws Particles().
//
// Play starts a cycle of `duration` seconds with one burst of `burstCount` particles; a looping
// effect emits a burst again at the start of every cycle until Stop. IsPlaying is true from Play
// until the cycle ends (never for a looping effect) or Stop; particles already emitted live on to
// the end of their lifetime either way (IsAlive covers both). Play while playing starts a new
// cycle and burst; the particles in flight stay.
//
// The effect simulates in the late update of every frame (after updates, routines and tweens)
// while it is alive or has a burst to emit; an idle effect leaves the late updates until Play,
// so a horde of zombies carrying effects they have not played costs nothing per frame.
// The burst of a Play is emitted when the effect next simulates, even with time stopped, so an
// effect played and then moved in the same frame (an object instantiated, played on awake and
// then placed) bursts where its object is by then, not where it was at Play.
//
// Particles are emitted at the effect's world position at the moment of the burst and then live
// in world space: from a sphere of `shapeRadius` outward in every direction, or from a disc of
// `shapeRadius` across the object's forward (+z) into a cone of `coneAngle` degrees around it.
// They move at `speed` (± `speedVariation`), fall with `gravity` (units per second squared),
// fade out and scale to `endSizeScale` x `size` over their lifetime. The same seed, play count
// and frame times give the same particles.
//
// Moving the particles waits until someone looks at them (Particles(), ParticleCount()), another
// burst is emitted, the settings that move them change, or a few seconds of frames have gone by:
// the frames' steps are kept and then applied one after another, exactly as they would have been
// frame by frame. Whether any particle is still alive is known without moving them (the
// particles of one burst share their age and lifetime), so a burst that nobody looks at before
// it dies, as in a headless run, costs nearly nothing.
//
// The pool is sized when playing starts; nothing is allocated while it runs. With playOnAwake
// the effect plays whenever it becomes enabled; disabling it stops it and clears its particles.
// Once it is no longer alive after playing, `stopAction` may deactivate or destroy its object.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/SubtractiveRandom.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Color color{1, 1, 1, 1};  // the current colour (faded)
  float size = 0;           // the current size
  float age = 0;
  float lifetime = 0;
};

enum class ParticleShape { Sphere, Cone };
enum class ParticleStopAction { None, Disable, Destroy };

class ParticleEffect : public Component {
public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool unscaledTime = false;  // real time instead of game time

  int burstCount = 10;
  float speed = 2;
  float speedVariation = 0;
  float lifetime = 1;
  float size = 0.2f;
  float endSizeScale = 1;
  Color color{1, 1, 1, 1};
  bool fadeOut = true;
  float gravity = 0;
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0;
  float coneAngle = 25;
  int randomSeed = 0;
  ParticleStopAction stopAction = ParticleStopAction::None;

  void Play();
  // Ends emission; with `clear`, the particles in flight go too.
  void Stop(bool clear = false);
  void Clear();
  bool IsPlaying() const { return _playing; }
  bool IsAlive() const { return _playing || !_bursts.empty(); }
  // Seconds since the current cycle started.
  float Time() const { return _time; }

  std::span<const Particle> Particles() const {
    CatchUp();
    return {_pool.data(), _alive};
  }
  int ParticleCount() const {
    CatchUp();
    return static_cast<int>(_alive);
  }

  // Emits the bursts played since the last call, then moves the simulation on by `seconds`; the
  // frame calls it with the frame's delta time.
  void Simulate(float seconds);

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  void Emit();
  // Applies the steps kept since the particles last moved.
  void CatchUp() const;
  float NextFloat() { return static_cast<float>(_random->NextDouble()); }
  void ApplyStopAction();
  // Asleep while there is nothing to simulate: no particles, no emission, no burst to come and
  // no stop action to apply.
  void NoteIdle();

  friend class RenderWorld;
  uint32_t _renderSlot = UINT32_MAX;  // where the render world lists it

  // What moves and draws the particles, as it was at the steps kept.
  struct StepSettings {
    float gravity = 0;
    Color color{1, 1, 1, 1};
    bool fadeOut = true;
    float size = 0;
    float endSizeScale = 1;
  };
  static constexpr size_t kMaxKeptSteps = 120;
  // The particles emitted together: they share their age and lifetime, so they die together.
  struct Burst {
    float age = 0;
    float lifetime = 0;
  };

  mutable std::vector<Particle> _pool;
  mutable size_t _alive = 0;
  mutable std::vector<float> _keptSteps;  // frame deltas not yet applied to the particles
  StepSettings _keptSettings;
  std::vector<Burst> _bursts;  // those with a particle still alive
  std::optional<SubtractiveRandom> _random;
  uint32_t _plays = 0;
  uint32_t _pendingBursts = 0;  // played, not yet emitted
  bool _playing = false;
  bool _played = false;
  float _time = 0;
};

}  // namespace platform
