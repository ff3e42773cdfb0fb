#pragma once
// A procedural camera shake: noise on position and rotation whose amplitude follows a smoothing
// curve over the shake's duration. Running copies are composed into the camera's view matrix
// by the camera manager.

#include <memory>

#include "platform/core/MathTypes.h"

namespace framework::camera {

enum class SmoothTypes { Constant = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };
enum class NoiseTypes { Perlin = 0, Sin = 1 };

class Shake {
public:
  static constexpr float TRANSITION_DURATION = 1.0f;
  static constexpr float SEED_RANGE = 1000.0f;

  SmoothTypes smooth = SmoothTypes::EaseOut;
  NoiseTypes noise = NoiseTypes::Perlin;
  platform::Vec3 moveExtent{0, 0, 0};
  platform::Vec3 rotateExtent{0, 0, 0};
  float speed = 0;
  bool loop = false;
  float duration = 0;
  platform::Vec3 seed{0, 0, 0};
  float startTime = 0;

  static std::shared_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                       platform::Vec3 rotateExtent, float speed);
  static std::shared_ptr<Shake> Create(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                       platform::Vec3 rotateExtent, float speed, float duration);

  void Initialize();
  std::shared_ptr<Shake> Play();
  void Stop(bool immediate);
  platform::Mat4 ComputeMatrix() const;
  bool IsDone() const;
  float Progress() const;
  platform::Vec3 CurrentExtent(const platform::Vec3& extent) const;

  template <class V>
  void VisitFields(V& v) {
    v("smooth", smooth);
    v("noise", noise);
    v("moveExtent", moveExtent);
    v("rotateExtent", rotateExtent);
    v("speed", speed);
    v("loop", loop);
    v("duration", duration);
  }
};

// Two-dimensional Perlin noise in 0..1.
float PerlinNoise(float x, float y);

}  // namespace framework::camera
