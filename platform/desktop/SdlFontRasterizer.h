/*
 * Declares a FontRasterizer that owns its SDL_ttf font handles and one use of the library, which
 * is why it cannot be copied.
 */
#pragma once
// The desktop's fonts: DejaVu Sans from the system's font folder, through SDL2_ttf.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/frontend/FontRasterizer.h"

// Repeats SDL_ttf's own typedef, which C++ permits, so users of this header need not include the
// library.
typedef struct _TTF_Font TTF_Font;

namespace platform {

class SdlFontRasterizer final : public FontRasterizer {
public:
  static std::filesystem::path FontPath(bool bold);

  SdlFontRasterizer();
  ~SdlFontRasterizer() override;
  SdlFontRasterizer(const SdlFontRasterizer&) = delete;
  SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

  bool Ready() const override { return _ready; }
  float Width(std::string_view text, int pixelSize, bool bold) override;
  float Ascent(int pixelSize, bool bold) override;
  float Height(int pixelSize, bool bold) override;
  float LineSkip(int pixelSize, bool bold) override;
  bool Render(std::string_view text, int pixelSize, bool bold, std::vector<uint8_t>& rgba, int& width,
              int& height) override;

private:
  // Clamps the size before the lookup; null when not ready or when the font failed to open.
  TTF_Font* Font(int pixelSize, bool bold);

  bool _ready = false;
  // Owned handles, closed by the destructor; a null value records a failed open.
  std::unordered_map<int, TTF_Font*> _fonts;  // key: size * 2 + bold
  std::string _zeroTerminated;
};

}  // namespace platform
