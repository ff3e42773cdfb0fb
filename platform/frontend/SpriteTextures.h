#pragma once
// GL textures of the built-in sprites, made on first use. An unknown name is drawn with the
// fallback sprite and logged once per name. Needs a current GL context.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/frontend/gl/GlTexture.h"

namespace platform {

class SpriteTextures {
public:
  const GlTexture& Get(std::string_view name);
  // A 1 x 1 white texture, for plain colour quads.
  const GlTexture& White();

private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, GlTexture, NameHash, std::equal_to<>> _textures;
  GlTexture _white;
  GlTexture _fallback;
};

}  // namespace platform
