#pragma once
// The sprite set the desktop renderer knows by name, drawn procedurally (no image files):
//   "square", "circle", "rounded" (a rounded rectangle), and the icons "coin", "bullet",
//   "heart", "pause", "arrow" (pointing up), "gun", "magazine", "error", "warning", "log".
// Shapes meant to be tinted ("square", "circle", "rounded", "pause", "arrow") are white; the
// other icons have their own colours (an Image colour multiplies them). Unknown names get the
// fallback: a magenta square crossed in black, so a missing sprite is visible on screen.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Straight (not premultiplied) RGBA, rows from the top down.
struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // Channel 0..3 of the pixel at column x, row y (from the top).
  uint8_t At(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
};

class BuiltinSprites {
public:
  static constexpr int kSize = 128;

  static std::span<const std::string_view> Names();
  static bool Has(std::string_view name);
  // The named sprite; false (and `out` untouched) for an unknown name.
  static bool Draw(std::string_view name, SpriteImage& out);
  static SpriteImage Fallback();
};

}  // namespace platform
