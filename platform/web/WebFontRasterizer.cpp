/*
 * Measures and draws single lines of UTF-8 text with stb_truetype, from a regular and a bold font
 * loaded by the constructor. Decode turns the text into code points that Width and Render then
 * walk with the same rounded steps, so the drawn line fits the measured width. The define must
 * come before the include and stand in only one source file, since it makes the header emit its
 * function bodies.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include "platform/web/WebFontRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

int Clamp(int pixelSize) { return std::clamp(pixelSize, 1, FontRasterizer::kMaxPixelSize); }

}  // namespace

WebFontRasterizer::WebFontRasterizer(const std::filesystem::path& folder) {
  // One bad font makes the whole rasterizer unready, but the loop goes on so that each failure is
  // logged.
  _ready = true;
  for (bool bold : {false, true}) {
    Face& face = FaceFor(bold);
    const std::filesystem::path file = folder / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    std::string bytes;
    if (!ReadFile(file, bytes, nullptr) || bytes.empty()) {
      Log::Error("Text: the font \"" + file.string() + "\" is missing; texts are not drawn");
      _ready = false;
      continue;
    }
    // stb_truetype keeps a pointer into these bytes, so they must stay unchanged for as long as
    // the face is used.
    face.data.assign(bytes.begin(), bytes.end());
    if (!stbtt_InitFont(&face.info, face.data.data(), stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
      Log::Error("Text: the font \"" + file.string() + "\" cannot be read; texts are not drawn");
      _ready = false;
      continue;
    }
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
  }
}

float WebFontRasterizer::Scale(const Face& face, int pixelSize) {
  return stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(Clamp(pixelSize)));
}

// Replaces the contents of _codepoints; each malformed byte becomes U+FFFD.
void WebFontRasterizer::Decode(std::string_view text) {
  _codepoints.clear();
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length; 0 marks a stray continuation byte or one that cannot start a
    // sequence.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      _codepoints.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    int code = length == 1 ? c : c & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    _codepoints.push_back(valid ? code : 0xFFFD);
    // After a broken sequence only the lead byte is skipped, so E2 41 42 yields U+FFFD, A and B.
    i += valid ? length : 1;
  }
}

float WebFontRasterizer::Width(std::string_view text, int pixelSize, bool bold) {
  if (!_ready || text.empty()) return 0;
  Face& face = FaceFor(bold);
  const float scale = Scale(face, pixelSize);
  Decode(text);
  float x = 0;
  for (size_t i = 0; i < _codepoints.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, _codepoints[i], &advance, &bearing);
    // Each advance and kerning step is rounded by itself, which keeps glyphs on whole pixels.
    // Render must step in the same way.
    x += std::round(advance * scale);
    if (i + 1 < _codepoints.size()) x += std::round(stbtt_GetCodepointKernAdvance(&face.info, _codepoints[i], _codepoints[i + 1]) * scale);
  }
  return x;
}

float WebFontRasterizer::Ascent(int pixelSize, bool bold) {
  if (!_ready) return static_cast<float>(pixelSize);
  const Face& face = FaceFor(bold);
  return std::ceil(face.ascent * Scale(face, pixelSize));
}

float WebFontRasterizer::Height(int pixelSize, bool bold) {
  if (!_ready) return static_cast<float>(pixelSize);
  const Face& face = FaceFor(bold);
  const float scale = Scale(face, pixelSize);
  // The descent is negative below the baseline: 14.2 and -3.6 scaled give 15 + 4 = 19 rows.
  return std::ceil(face.ascent * scale) - std::floor(face.descent * scale);
}

float WebFontRasterizer::LineSkip(int pixelSize, bool bold) {
  if (!_ready) return static_cast<float>(pixelSize);
  const Face& face = FaceFor(bold);
  return std::ceil((face.ascent - face.descent + face.lineGap) * Scale(face, pixelSize));
}

// Gives white pixels with the glyph coverage as alpha. On false the outputs are left as they were.
bool WebFontRasterizer::Render(std::string_view text, int pixelSize, bool bold, std::vector<uint8_t>& rgba,
                               int& width, int& height) {
  if (!_ready || text.empty()) return false;
  Face& face = FaceFor(bold);
  const float scale = Scale(face, pixelSize);
  // At least one pixel, even when the advances add up to nothing.
  width = std::max(1, static_cast<int>(Width(text, pixelSize, bold)));  // decodes the text too
  height = std::max(1, static_cast<int>(Height(pixelSize, bold)));
  const int baseline = static_cast<int>(Ascent(pixelSize, bold));
  _coverage.assign(static_cast<size_t>(width) * height, 0);
  float x = 0;
  for (size_t i = 0; i < _codepoints.size(); ++i) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face.info, _codepoints[i], scale, scale, &x0, &y0, &x1, &y1);
    // y0 counts down from the baseline and is negative above it: baseline 15 and y0 = -11 put the
    // glyph's top at row 4.
    const int left = static_cast<int>(x) + x0, top = baseline + y0;
    // Only the part of the glyph inside the line's box is drawn.
    const int clipLeft = std::max(0, -left), clipTop = std::max(0, -top);
    // A glyph 8 wide at left = 45 in a line of 50 keeps 5 columns; at left = -2 it loses its first
    // 2 and keeps 6.
    const int w = std::min(x1 - x0, width - left) - clipLeft, h = std::min(y1 - y0, height - top) - clipTop;
    if (w > 0 && h > 0) {
      std::vector<unsigned char> glyph(static_cast<size_t>(x1 - x0) * (y1 - y0));
      stbtt_MakeCodepointBitmap(&face.info, glyph.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, _codepoints[i]);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          unsigned char& out = _coverage[static_cast<size_t>(top + clipTop + row) * width + left + clipLeft + col];
          // The larger value wins where neighbouring glyph boxes overlap, so an empty corner does
          // not erase the glyph before it.
          out = std::max(out, glyph[static_cast<size_t>(clipTop + row) * (x1 - x0) + clipLeft + col]);
        }
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, _codepoints[i], &advance, &bearing);
    x += std::round(advance * scale);
    if (i + 1 < _codepoints.size()) x += std::round(stbtt_GetCodepointKernAdvance(&face.info, _codepoints[i], _codepoints[i + 1]) * scale);
  }
  rgba.resize(_coverage.size() * 4);
  for (size_t i = 0; i < _coverage.size(); ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = _coverage[i];
  }
  return true;
}

}  // namespace platform
