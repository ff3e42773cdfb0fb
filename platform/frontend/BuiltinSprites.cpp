/*
 * Draws the named icons as layers of simple shapes, each described by a signed distance function.
 * Paint picks the recipe for a name and creates a Painter, whose Fill samples a shape at every
 * pixel centre and blends its colour over what is already there; Take then hands the image out.
 * The order of the Fill calls is therefore the stacking order. Distances are in the sprite's
 * frame, two units across, so the shapes do not depend on the pixel size.
 */
#include "platform/frontend/BuiltinSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/core/MathTypes.h"

namespace platform {
namespace {

struct Rgb {
  float r, g, b;
};

constexpr Rgb kWhite{1, 1, 1};
// Draw checks a name here before painting, so a new sprite needs both an entry in this list and a
// branch in Paint.
constexpr std::array<std::string_view, 13> kNames{"square", "circle",   "rounded", "coin",  "bullet",
                                                  "heart",  "pause",    "arrow",   "gun",   "magazine",
                                                  "error",  "warning",  "log"};

// Signed distance in the sprite's frame: x and y in [-1, 1], y up; negative inside.
using Sdf = std::function<float(Vec2)>;

// Outside, the length of the positive excess is the distance; inside, that length is 0 and the
// larger negative component gives the depth. With half sizes of 1 round the origin, (4, 5) has the
// excess (3, 4) and the distance 5, while (0.5, 0) gives -0.5.
float Box(Vec2 p, Vec2 centre, Vec2 half) {
  const Vec2 d = glm::abs(p - centre) - half;
  return glm::length(glm::max(d, Vec2{0, 0})) + std::min(std::max(d.x, d.y), 0.0f);
}
float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  // The box is shrunk by the radius and the distance then lowered by it, so the corners turn round
  // while the outer size stays `half`. The radius must not exceed either half size.
  return Box(p, centre, half - Vec2{radius, radius}) - radius;
}
float Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }
// A line with round ends. `thickness` is the radius, so the stroke is twice as wide; the ends must
// differ, or the projection divides zero by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
  const Vec2 pa = p - a, ba = b - a;
  // The nearest point's place along the segment, clamped so that points past an end measure to
  // that end.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - thickness;
}
// A convex polygon given counter-clockwise (y up).
float Convex(Vec2 p, std::initializer_list<Vec2> corners) {
  const Vec2* v = corners.begin();
  const size_t n = corners.size();
  float d = -1e9f;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % n];
    const Vec2 edge = glm::normalize(b - a);
    // The edge turned clockwise, which points outward only for counter-clockwise corners; the
    // other order would swap inside and outside.
    const Vec2 outward{edge.y, -edge.x};
    d = std::max(d, glm::dot(p - a, outward));
  }
  // The farthest edge line decides. Beyond a corner this is less than the true distance, so
  // lowering the result moves the edges outward and keeps the corners sharp.
  return d;
}
// The absolute x mirrors one half onto the other. The sprite is scaled by about 0.6 on entry, and
// dividing the results by 0.6 brings distances roughly back, which keeps the edge blending about
// one pixel wide. The sprite's centre maps to (0, 0.55) and yields about -0.65, well inside.
float Heart(Vec2 q) {
  // The heart's own frame: tip at (0, 0), lobes up to y ~ 1.1.
  Vec2 p{std::abs(q.x * 0.62f), q.y * 0.58f + 0.55f};
  // Above this diagonal the nearest outline is the lobe, an arc of radius sqrt(2)/4 round (0.25,
  // 0.75).
  if (p.y + p.x > 1.0f) return (glm::length(p - Vec2{0.25f, 0.75f}) - std::sqrt(2.0f) / 4.0f) / 0.6f;
  const float a = glm::dot(p - Vec2{0, 1}, p - Vec2{0, 1});
  const Vec2 m = p - 0.5f * std::max(p.x + p.y, 0.0f) * Vec2{1, 1};
  const float b = glm::dot(m, m);
  // The nearer of the notch at (0, 1) and the slanted side gives the size; the sign is negative on
  // the inner side of the line x = y.
  return std::sqrt(std::min(a, b)) * (p.x - p.y > 0 ? 1.0f : -1.0f) / 0.6f;
}

class Painter {
public:
  explicit Painter(Rgb background) {
    _image.width = _image.height = BuiltinSprites::kSize;
    _image.rgba.resize(static_cast<size_t>(BuiltinSprites::kSize) * BuiltinSprites::kSize * 4);
    // Transparent pixels keep a colour of the sprite so filtering does not darken the edges.
    for (size_t i = 0; i < _image.rgba.size(); i += 4) {
      _image.rgba[i] = ToByte(background.r);
      _image.rgba[i + 1] = ToByte(background.g);
      _image.rgba[i + 2] = ToByte(background.b);
      _image.rgba[i + 3] = 0;
    }
  }

  void Fill(const Sdf& sdf, Rgb colour, float alpha = 1) {
    const int size = BuiltinSprites::kSize;
    const float pixel = 2.0f / size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Samples the pixel's centre and flips y, as rows run downward while the shapes have y up.
        const Vec2 p{-1 + (x + 0.5f) * pixel, 1 - (y + 0.5f) * pixel};
        // Turns distance into a one-pixel soft edge: a centre on the outline gets 0.5, one half a
        // pixel inside gets 1, and one half a pixel outside gets 0.
        const float coverage = std::clamp(0.5f - sdf(p) / pixel, 0.0f, 1.0f) * alpha;
        if (coverage <= 0) continue;
        uint8_t* px = &_image.rgba[(static_cast<size_t>(y) * size + x) * 4];
        const float dstA = px[3] / 255.0f;
        // Source-over blending with straight alpha, so the mixed colour is divided by the
        // resulting alpha. Half coverage on a transparent pixel keeps the full source colour with
        // alpha 128. The skip above guarantees that `outA` is above 0.
        const float outA = coverage + dstA * (1 - coverage);
        const auto mix = [&](uint8_t dst, float src) {
          return ToByte((src * coverage + dst / 255.0f * dstA * (1 - coverage)) / outA);
        };
        px[0] = mix(px[0], colour.r);
        px[1] = mix(px[1], colour.g);
        px[2] = mix(px[2], colour.b);
        px[3] = ToByte(outA);
      }
    }
  }

  // Moves the pixels out, so the painter must not be used afterwards.
  SpriteImage Take() { return std::move(_image); }

private:
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
  SpriteImage _image;
};

SpriteImage Paint(std::string_view name) {
  if (name == "square") {
    Painter p(kWhite);
    // Larger than the frame, so every pixel is fully opaque up to the border.
    p.Fill([](Vec2 q) { return Box(q, {0, 0}, {1.5f, 1.5f}); }, kWhite);
    return p.Take();
  }
  if (name == "circle") {
    Painter p(kWhite);
    // The gap of 0.02 to the frame is about 1.3 pixels, room for the soft edge.
    p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.98f); }, kWhite);
    return p.Take();
  }
  if (name == "rounded") {
    Painter p(kWhite);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0}, {0.98f, 0.98f}, 0.35f); }, kWhite);
    return p.Take();
  }
  if (name == "coin") {
    const Rgb gold{1.0f, 0.78f, 0.15f}, dark{0.80f, 0.55f, 0.05f};
    Painter p(gold);
    p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.95f); }, dark);
    p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.82f); }, gold);
    // The absolute value of a distance, less 0.05, makes a ring: here from radius 0.57 to 0.67.
    p.Fill([](Vec2 q) { return std::abs(Circle(q, {0, 0}, 0.62f)) - 0.05f; }, dark);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0}, {0.12f, 0.38f}, 0.06f); }, dark);
    return p.Take();
  }
  if (name == "bullet") {
    const Rgb brass{0.88f, 0.66f, 0.24f}, copper{0.78f, 0.42f, 0.18f};
    Painter p(brass);
    // The minimum of two distances is the union of the shapes. Copper fills the whole outline
    // first; brass then covers it up to y = 0.05, leaving the tip copper.
    p.Fill([](Vec2 q) { return std::min(Box(q, {0, -0.25f}, {0.3f, 0.6f}), Circle(q, {0, 0.35f}, 0.3f)); }, copper);
    p.Fill([](Vec2 q) { return Box(q, {0, -0.4f}, {0.3f, 0.45f}); }, brass);
    p.Fill([](Vec2 q) { return Box(q, {0, -0.8f}, {0.34f, 0.06f}); }, copper);
    return p.Take();
  }
  if (name == "heart") {
    const Rgb red{0.90f, 0.12f, 0.20f};
    Painter p(red);
    p.Fill(Heart, red);
    return p.Take();
  }
  if (name == "pause") {
    Painter p(kWhite);
    p.Fill([](Vec2 q) {
      return std::min(RoundedBox(q, {-0.38f, 0}, {0.2f, 0.8f}, 0.08f), RoundedBox(q, {0.38f, 0}, {0.2f, 0.8f}, 0.08f));
    }, kWhite);
    return p.Take();
  }
  if (name == "arrow") {
    Painter p(kWhite);
    p.Fill([](Vec2 q) {
      // The shaft reaches y = 0.15, slightly into the head that starts at 0.1, so no seam shows
      // between them.
      return std::min(Convex(q, {{-0.75f, 0.1f}, {0.75f, 0.1f}, {0, 0.95f}}), Box(q, {0, -0.4f}, {0.25f, 0.55f}));
    }, kWhite);
    return p.Take();
  }
  if (name == "gun") {
    const Rgb steel{0.62f, 0.65f, 0.70f}, grip{0.30f, 0.30f, 0.33f};
    Painter p(steel);
    p.Fill([](Vec2 q) { return Convex(q, {{-0.55f, 0.05f}, {-0.5f, -0.8f}, {-0.05f, -0.8f}, {-0.15f, 0.05f}}); }, grip);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0.05f, 0.28f}, {0.85f, 0.24f}, 0.06f); }, steel);
    p.Fill([](Vec2 q) { return std::abs(Circle(q, {-0.05f, -0.05f}, 0.2f)) - 0.05f; }, grip);
    return p.Take();
  }
  if (name == "magazine") {
    const Rgb blue{0.25f, 0.45f, 0.85f}, dark{0.12f, 0.22f, 0.45f}, brass{0.88f, 0.66f, 0.24f};
    Painter p(blue);
    // Painted before the body, which hides the circle's lower part and leaves only its top showing
    // above y = 0.7.
    p.Fill([](Vec2 q) { return Circle(q, {0, 0.78f}, 0.2f); }, brass);
    p.Fill([](Vec2 q) { return Convex(q, {{-0.4f, -0.9f}, {0.3f, -0.9f}, {0.45f, 0.7f}, {-0.3f, 0.7f}}); }, blue);
    for (int i = 0; i < 3; ++i) {
      const float y = -0.5f + i * 0.4f;
      p.Fill([y](Vec2 q) { return Box(q, {0.02f, y}, {0.3f, 0.04f}); }, dark);
    }
    return p.Take();
  }
  if (name == "error") {
    const Rgb red{0.85f, 0.15f, 0.15f};
    Painter p(red);
    p.Fill([](Vec2 q) { return Circle(q, {0, 0}, 0.95f); }, red);
    p.Fill([](Vec2 q) {
      return std::min(Segment(q, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.12f), Segment(q, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.12f));
    }, kWhite);
    return p.Take();
  }
  if (name == "warning") {
    const Rgb yellow{0.98f, 0.78f, 0.10f}, black{0.1f, 0.1f, 0.1f};
    Painter p(yellow);
    // Lowering the distance by 0.03 moves all three sides outward by that much.
    p.Fill([](Vec2 q) { return Convex(q, {{-0.95f, -0.8f}, {0.95f, -0.8f}, {0, 0.9f}}) - 0.03f; }, yellow);
    p.Fill([](Vec2 q) { return std::min(Segment(q, {0, -0.15f}, {0, 0.4f}, 0.09f), Circle(q, {0, -0.5f}, 0.1f)); }, black);
    return p.Take();
  }
  if (name == "log") {
    const Rgb grey{0.55f, 0.58f, 0.62f};
    Painter p(grey);
    p.Fill([](Vec2 q) { return RoundedBox(q, {0, 0}, {0.8f, 0.9f}, 0.15f); }, grey);
    for (int i = 0; i < 4; ++i) {
      const float y = 0.5f - i * 0.33f;
      p.Fill([y](Vec2 q) { return Box(q, {0, y}, {0.55f, 0.05f}); }, kWhite);
    }
    return p.Take();
  }
  // An empty image without pixels; Draw does not get here, as each listed name has a branch above.
  return {};
}

}  // namespace

std::span<const std::string_view> BuiltinSprites::Names() { return kNames; }

bool BuiltinSprites::Has(std::string_view name) {
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool BuiltinSprites::Draw(std::string_view name, SpriteImage& out) {
  // Checked first, so an unknown name leaves the caller's image as it was.
  if (!Has(name)) return false;
  out = Paint(name);
  return true;
}

SpriteImage BuiltinSprites::Fallback() {
  const Rgb magenta{1, 0, 1}, black{0, 0, 0};
  Painter p(magenta);
  p.Fill([](Vec2 q) { return Box(q, {0, 0}, {1.5f, 1.5f}); }, magenta);
  p.Fill([](Vec2 q) {
    return std::min(Segment(q, {-1, -1}, {1, 1}, 0.1f), Segment(q, {-1, 1}, {1, -1}, 0.1f));
  }, black);
  return p.Take();
}

}  // namespace platform
