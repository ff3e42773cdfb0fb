#pragma once
// Text with SDL2_ttf in DejaVu Sans (regular and bold): fonts by pixel size, measurements, and
// one texture per (text, size, bold), rendered white so any colour can tint it. Textures not
// used for a while are dropped at the end of a frame. Needs a current GL context.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop/GlTexture.h"
#include "platform/desktop/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class TextCache final : public TextMetrics {
public:
  static std::filesystem::path FontPath(bool bold);

  TextCache();
  ~TextCache() override;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when SDL_ttf or the fonts are missing (logged once); texts are then not drawn.
  bool Ready() const { return _ready; }

  float Width(std::string_view text, int pixelSize, bool bold) override;
  float Ascent(int pixelSize, bool bold) override;
  float Height(int pixelSize, bool bold) override;
  float LineSkip(int pixelSize, bool bold) override;

  // The texture of the text, or null for empty text or no fonts.
  const GlTexture* Get(std::string_view text, int pixelSize, bool bold);
  // Drops textures unused for `unusedFrames` frames.
  void EndFrame(int unusedFrames = 120);
  size_t TextureCount() const { return _textures.size(); }

private:
  struct Entry {
    GlTexture texture;
    uint64_t lastUsed = 0;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  TTF_Font* Font(int pixelSize, bool bold);

  bool _ready = false;
  std::unordered_map<int, TTF_Font*> _fonts;  // key: size * 2 + bold
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> _textures;
  std::string _key;
  std::string _zeroTerminated;
  uint64_t _frame = 0;
};

}  // namespace platform
