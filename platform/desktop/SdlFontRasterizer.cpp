/*
 * Measures text and renders it to RGBA pixels with SDL_ttf, opening each font the first time a
 * size and weight is asked for. The constructor starts the library and checks that both font files
 * exist, which decides whether the object is ready. Every measurement and Render go through
 * Font(), which returns a cached handle or null, and null leads to fallback metrics or nothing
 * drawn. The handles belong to this object until its destructor.
 */
#include "platform/desktop/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/base/Log.h"

namespace platform {

std::filesystem::path SdlFontRasterizer::FontPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

SdlFontRasterizer::SdlFontRasterizer() {
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text: SDL_ttf cannot start (") + TTF_GetError() + ")");
    return;
  }
  _ready = true;
  // Both weights are required: one missing file turns the whole rasterizer off.
  for (bool bold : {false, true}) {
    if (!std::filesystem::exists(FontPath(bold))) {
      Log::Error("Text: the font \"" + FontPath(bold).string() + "\" is missing; texts are not drawn");
      _ready = false;
    }
  }
}

SdlFontRasterizer::~SdlFontRasterizer() {
  // Fonts must be closed while the library is still running, so this comes before TTF_Quit. Failed
  // opens are stored as null, hence the check.
  for (auto& [key, font] : _fonts)
    if (font) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* SdlFontRasterizer::Font(int pixelSize, bool bold) {
  if (!_ready) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Doubling the size leaves the lowest bit for the weight, so keys cannot collide: 24 regular is
  // 48, 24 bold is 49.
  const int key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(FontPath(bold).c_str(), pixelSize);
  if (!font) Log::Error("Text: cannot open \"" + FontPath(bold).string() + "\" (" + TTF_GetError() + ")");
  // A failed open is stored too, so the same size and weight is neither retried nor logged again.
  _fonts[key] = font;
  return font;
}

float SdlFontRasterizer::Width(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty()) return 0;
  // A string_view need not end in a zero, which SDL_ttf's C strings require.
  _zeroTerminated.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, _zeroTerminated.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

float SdlFontRasterizer::Ascent(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  // Without a font the requested size stands in, so layout still gets a plausible number.
  return font ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(pixelSize);
}

float SdlFontRasterizer::Height(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? static_cast<float>(TTF_FontHeight(font)) : static_cast<float>(pixelSize);
}

float SdlFontRasterizer::LineSkip(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize);
}

bool SdlFontRasterizer::Render(std::string_view text, int pixelSize, bool bold, std::vector<uint8_t>& pixels,
                               int& width, int& height) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty()) return false;
  _zeroTerminated.assign(text);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, _zeroTerminated.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, the order the
  // caller expects.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return false;
  width = rgba->w;
  height = rgba->h;
  pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, so the source advances by pitch while the destination is packed at
    // width * 4.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<size_t>(rgba->w) * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace platform
