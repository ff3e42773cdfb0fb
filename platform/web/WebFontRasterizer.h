#pragma once
// The browser's fonts: DejaVu Sans (regular and bold) packed with the site, drawn with
// stb_truetype. Sizes are em sizes in pixels, as SDL2_ttf takes them on the desktop, so texts lay
// out alike; the glyphs' anti-aliasing differs a little from FreeType's.

#include <filesystem>
#include <string>
#include <vector>

#include <stb_truetype.h>

#include "platform/frontend/FontRasterizer.h"

namespace platform {

class WebFontRasterizer final : public FontRasterizer {
public:
  // `folder` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  explicit WebFontRasterizer(const std::filesystem::path& folder);

  bool Ready() const override { return _ready; }
  float Width(std::string_view text, int pixelSize, bool bold) override;
  float Ascent(int pixelSize, bool bold) override;
  float Height(int pixelSize, bool bold) override;
  float LineSkip(int pixelSize, bool bold) override;
  bool Render(std::string_view text, int pixelSize, bool bold, std::vector<uint8_t>& rgba, int& width,
              int& height) override;

private:
  struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
  };
  Face& FaceFor(bool bold) { return bold ? _bold : _regular; }
  static float Scale(const Face& face, int pixelSize);
  // The code points of `text` (UTF-8; a bad byte reads as U+FFFD) into _codepoints.
  void Decode(std::string_view text);

  Face _regular, _bold;
  bool _ready = false;
  std::vector<int> _codepoints;
  std::vector<unsigned char> _coverage;
};

}  // namespace platform
