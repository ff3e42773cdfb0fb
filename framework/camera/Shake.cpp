/*
 * Computes camera shakes as smooth noise over time. Create fills in a preset, Play hands it to the
 * camera manager, and Initialize gives the manager's copy its start time and random seed. From
 * then on everything is derived from the clock: Progress gives an eased 0..1 value, CurrentExtent
 * scales the amplitude by it, and ComputeMatrix turns noise of that amplitude into an offset and
 * rotation. Stop rewrites the timing so that the same formulas fade the shake out.
 */
#include "framework/camera/Shake.h"

#include "platform/base/StableMath.h"

#include <cmath>

#include "framework/camera/CameraManager.h"
#include "platform/base/Random.h"
#include "platform/core/Time.h"

namespace framework::camera {

namespace {

// Ken Perlin's improved noise on a fixed permutation, sampled in 2-D and mapped to 0..1.
const int* Permutation() {
  static int p[512];
  static bool made = false;
  if (!made) {
    static const int base[256] = {
        151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
        142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
        219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
        175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
        220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
        76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
        3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
        227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
        221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
        185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
        145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
        45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
        215, 61,  156, 180};
    // The table is stored twice in a row so that lookups need no wrapping: the largest index used
    // is 255 + 255 + 1 = 511.
    for (int i = 0; i < 512; ++i) p[i] = base[i & 255];
    made = true;
  }
  return p;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so the noise has no visible
// creases at cell borders.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three hash bits choose one of eight gradients: bit 2 swaps the axes, bits 0 and 1 set
// the signs. Hash 5 gives -y + 2x.
float Grad(int hash, float x, float y) {
  int h = hash & 7;
  float u = h < 4 ? x : y;
  float v = h < 4 ? y : x;
  return ((h & 1) ? -u : u) + ((h & 2) ? -2.0f * v : 2.0f * v);
}

}  // namespace

float PerlinNoise(float x, float y) {
  const int* p = Permutation();
  float fx = std::floor(x), fy = std::floor(y);
  // The mask also wraps negative cells, -1 becoming 255, so the noise repeats every 256 units.
  int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
  x -= fx;
  y -= fy;
  float u = Fade(x), v = Fade(y);
  int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  float a = glm::mix(Grad(aa, x, y), Grad(ba, x - 1, y), u);
  float b = glm::mix(Grad(ab, x, y - 1), Grad(bb, x - 1, y - 1), u);
  float n = glm::mix(a, b, v);  // about -1..1
  return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<Shake> Shake::Create(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                     platform::Vec3 rotateExtent, float speed) {
  auto s = std::make_shared<Shake>();
  s->smooth = smooth;
  s->noise = noise;
  s->moveExtent = moveExtent;
  s->rotateExtent = rotateExtent;
  s->speed = speed;
  s->loop = true;
  s->duration = 0;
  return s;
}

std::shared_ptr<Shake> Shake::Create(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                     platform::Vec3 rotateExtent, float speed, float duration) {
  auto s = Create(smooth, noise, moveExtent, rotateExtent, speed);
  s->loop = false;
  s->duration = duration;
  return s;
}

void Shake::Initialize() {
  startTime = platform::Time::time();
  seed = {platform::Random::Range(0.0f, SEED_RANGE), platform::Random::Range(0.0f, SEED_RANGE),
          platform::Random::Range(0.0f, SEED_RANGE)};
  // A looping shake uses duration only as the length of its fade-in. Progress stays at 1
  // afterwards, so a smoothing that ends at zero would leave the loop motionless; the fade-out
  // part is therefore removed here and supplied by Stop.
  if (loop) {
    duration = TRANSITION_DURATION;
    if (smooth == SmoothTypes::EaseInOut) smooth = SmoothTypes::EaseIn;
    else if (smooth == SmoothTypes::EaseOut) smooth = SmoothTypes::Constant;
  }
}

std::shared_ptr<Shake> Shake::Play() {
  CameraManager* manager = CameraManager::Instance();
  return manager ? manager->ShakePlay(*this) : nullptr;
}

void Shake::Stop(bool immediate) {
  // A shake that is already finite and short is left to run out, so calling Stop again does not
  // restart the fade.
  if (!loop && duration <= TRANSITION_DURATION) return;
  loop = false;
  smooth = SmoothTypes::EaseOut;
  duration = TRANSITION_DURATION;
  // An immediate stop moves the start back by the whole fade, which makes Progress 1 at once.
  startTime = platform::Time::time() - (immediate ? TRANSITION_DURATION : 0.0f);
}

float Shake::Progress() const {
  // A duration of zero counts as finished and avoids the division. The sine makes progress fast at
  // first: half the time gives about 0.71.
  float t = duration > 0 ? (platform::Time::time() - startTime) / duration : 1.0f;
  return platform::stable::Sin(std::clamp(t, 0.0f, 1.0f) * glm::half_pi<float>());
}

// The small tolerance allows for rounding in the sine, which may end just below 1.
bool Shake::IsDone() const { return !loop && Progress() >= 1.0f - 1e-6f; }

platform::Vec3 Shake::CurrentExtent(const platform::Vec3& e) const {
  float p = Progress();
  switch (smooth) {
    case SmoothTypes::Constant: return e;
    case SmoothTypes::EaseIn: return e * p;
    case SmoothTypes::EaseOut: return e * (1 - p);
    // Amplitude peaks at half the extent when p is 0.5. As p is already eased, that comes after a
    // third of the duration, not half.
    case SmoothTypes::EaseInOut: return p < 0.5f ? e * p : e * (1 - p);
  }
  return e;
}

platform::Mat4 Shake::ComputeMatrix() const {
  const float t = platform::Time::time();
  // Each axis has its own seed, so the axes do not move in step; speed scales how fast the noise
  // is crossed.
  const platform::Vec3 v = speed * (platform::Vec3(t) + seed);
  // Both kinds of noise stay within plus or minus the extent: a Perlin value of 0.75 with extent 2
  // gives 2 * 2 * 0.25 = 1.
  auto noiseOf = [this, &v](const platform::Vec3& a) {
    platform::Vec3 r;
    for (int i = 0; i < 3; ++i)
      r[i] = noise == NoiseTypes::Perlin ? 2 * a[i] * (PerlinNoise(v[i], v[i]) - 0.5f) : a[i] * platform::stable::Sin(v[i]);
    return r;
  };
  platform::Vec3 offset{0, 0, 0};
  if (moveExtent != platform::Vec3(0)) offset = noiseOf(CurrentExtent(moveExtent));
  platform::Quat rotation = platform::math::Identity();
  if (rotateExtent != platform::Vec3(0)) rotation = platform::math::Euler(noiseOf(CurrentExtent(rotateExtent)));
  return platform::math::TRS(offset, rotation, platform::Vec3(1));
}

}  // namespace framework::camera
