/*
 * Measures text through the font rasterizer and keeps its rendered textures for reuse. Get looks a
 * texture up by a composed key, renders and uploads it on a miss, and stamps it with the current
 * frame; EndFrame advances that frame counter and evicts stale entries.
 */
#include "platform/frontend/gl/TextCache.h"

#include <fmt/format.h>

namespace platform {

TextCache::TextCache(std::unique_ptr<FontRasterizer> fonts) : _fonts(std::move(fonts)) {}

TextCache::~TextCache() { _textures.clear(); }

float TextCache::Width(std::string_view text, int pixelSize, bool bold) {
  return Ready() ? _fonts->Width(text, pixelSize, bold) : 0;
}

float TextCache::Ascent(int pixelSize, bool bold) {
  return Ready() ? _fonts->Ascent(pixelSize, bold) : static_cast<float>(pixelSize);
}

float TextCache::Height(int pixelSize, bool bold) {
  return Ready() ? _fonts->Height(pixelSize, bold) : static_cast<float>(pixelSize);
}

float TextCache::LineSkip(int pixelSize, bool bold) {
  return Ready() ? _fonts->LineSkip(pixelSize, bold) : static_cast<float>(pixelSize);
}

const GlTexture* TextCache::Get(std::string_view text, int pixelSize, bool bold) {
  if (text.empty() || !Ready()) return nullptr;
  // The separator keeps the text apart from the size and weight: "Hi" at 24 bold gives "Hi", 0x1f,
  // "24b". The member string is reused, so a hit needs no new key string.
  _key.assign(text);
  _key.push_back('\x1f');
  fmt::format_to(std::back_inserter(_key), "{}", pixelSize);
  _key.push_back(bold ? 'b' : 'r');
  if (auto it = _textures.find(std::string_view(_key)); it != _textures.end()) {
    it->second.lastUsed = _frame;
    return &it->second.texture;
  }
  int width = 0, height = 0;
  if (!_fonts->Render(text, pixelSize, bold, _pixels, width, height)) return nullptr;
  Entry entry;
  entry.texture.Upload(width, height, _pixels.data());
  entry.lastUsed = _frame;
  auto [it, inserted] = _textures.emplace(_key, std::move(entry));
  // Map elements stay put when others are added, so this pointer holds until EndFrame evicts the
  // entry.
  return &it->second.texture;
}

void TextCache::EndFrame(int unusedFrames) {
  ++_frame;
  // Sweeps only every 30th frame. With a limit of 120, a texture last used at frame 5 survives the
  // sweep at 120 (age 115) and goes at 150 (age 145).
  if (_frame % 30 != 0) return;
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (_frame - it->second.lastUsed > static_cast<uint64_t>(unusedFrames)) it = _textures.erase(it);
    else ++it;
  }
}

}  // namespace platform
