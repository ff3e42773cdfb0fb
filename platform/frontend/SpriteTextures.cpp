/*
 * Draws each built-in sprite on its first request and keeps its texture by name for later ones.
 */
#include "platform/frontend/SpriteTextures.h"

#include "platform/base/Log.h"
#include "platform/frontend/BuiltinSprites.h"

namespace platform {

const GlTexture& SpriteTextures::Get(std::string_view name) {
  // An entry without a GL id marks a name already found to be unknown, which is why the warning is
  // not repeated.
  if (auto it = _textures.find(name); it != _textures.end()) return it->second.Id() ? it->second : _fallback;
  SpriteImage image;
  GlTexture texture;
  if (BuiltinSprites::Draw(name, image)) {
    texture.Upload(image);
  } else {
    Log::Warning("Sprite \"" + std::string(name) + "\" is unknown; drawn as the fallback sprite");
    if (!_fallback.Id()) _fallback.Upload(BuiltinSprites::Fallback());
  }
  // Map entries stay in place when the table grows, so references handed out earlier remain valid.
  auto [it, inserted] = _textures.emplace(std::string(name), std::move(texture));
  return it->second.Id() ? it->second : _fallback;
}

const GlTexture& SpriteTextures::White() {
  if (!_white.Id()) {
    const uint8_t white[4] = {255, 255, 255, 255};
    _white.Upload(1, 1, white, true);
  }
  return _white;
}

}  // namespace platform
