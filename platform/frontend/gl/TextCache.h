#pragma once
// Text textures over the runtime's font rasterizer: measurements pass through, and one texture
// per (text, size, bold), rendered white so any colour can tint it. Textures not used for a
// while are dropped at the end of a frame. Needs a current GL context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/frontend/FontRasterizer.h"
#include "platform/frontend/TextLayout.h"
#include "platform/frontend/gl/GlTexture.h"

namespace platform {

class TextCache final : public TextMetrics {
public:
  explicit TextCache(std::unique_ptr<FontRasterizer> fonts);
  ~TextCache() override;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool Ready() const { return _fonts && _fonts->Ready(); }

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

  std::unique_ptr<FontRasterizer> _fonts;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> _textures;
  std::string _key;
  std::vector<uint8_t> _pixels;
  uint64_t _frame = 0;
};

}  // namespace platform
