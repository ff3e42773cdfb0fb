#pragma once
// An RGBA texture (linear filtering, clamped edges). Needs a current GL context.

#include <cstdint>

namespace platform {

struct SpriteImage;

class GlTexture {
public:
  GlTexture() = default;
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Rows from the top down (as images are stored): the texture's v = 0 is the image's top.
  // With `findOpaque`, Opaque() tells where the texture hides what is under it (worked out from
  // the pixels: sprites, not the texts that change from frame to frame); else it is empty.
  void Upload(int width, int height, const uint8_t* rgba, bool findOpaque = false);
  void Upload(const SpriteImage& image);  // finds the opaque part
  void Bind(int unit = 0) const;
  void Release();

  // The centred part of the texture, in texture coordinates (v from the image's top), where every
  // filtered sample is fully opaque; empty (u0 > u1) when there is none.
  struct Box {
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
  };
  const Box& Opaque() const { return _opaque; }

  unsigned Id() const { return _id; }
  int Width() const { return _width; }
  int Height() const { return _height; }

private:
  unsigned _id = 0;
  int _width = 0;
  int _height = 0;
  Box _opaque;
};

}  // namespace platform
