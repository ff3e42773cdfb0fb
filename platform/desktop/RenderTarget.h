#pragma once
// The framebuffer the game is drawn into: RGBA8 colour with depth and stencil, the size of the
// game screen. Read back for screenshots; blitted into the window's letter-box on screen.

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

class RenderTarget {
public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates when the size changes; false when the framebuffer is incomplete.
  bool Resize(int width, int height);
  void Bind() const;
  int Width() const { return _width; }
  int Height() const { return _height; }
  // RGBA rows from the top down.
  void ReadPixels(std::vector<uint8_t>& rgba) const;
  // Into the default framebuffer at `viewport` (drawable pixels), the rest cleared to black.
  void BlitToScreen(const Rect& viewport, Vec2 drawableSize) const;

private:
  unsigned _fbo = 0, _colour = 0, _depth = 0;
  int _width = 0, _height = 0;
};

}  // namespace platform
