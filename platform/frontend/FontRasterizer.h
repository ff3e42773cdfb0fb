#pragma once
// What a runtime's font library gives the text cache: DejaVu Sans (regular and bold) measured
// and drawn at a pixel size. The desktop draws with SDL2_ttf (FreeType), the browser with
// stb_truetype. Sizes are clamped to 1..kMaxPixelSize.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/frontend/TextLayout.h"

namespace platform {

class FontRasterizer : public TextMetrics {
public:
  static constexpr int kMaxPixelSize = 512;

  // False when the library or the fonts are missing (logged once); texts are then not drawn.
  virtual bool Ready() const = 0;
  // The text in white with its coverage as alpha, RGBA rows from the top; false when there is
  // nothing to draw.
  virtual bool Render(std::string_view text, int pixelSize, bool bold, std::vector<uint8_t>& rgba, int& width,
                      int& height) = 0;
};

}  // namespace platform
