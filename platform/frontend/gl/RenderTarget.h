#pragma once
// The framebuffer the game is drawn into: RGBA8 colour with depth and stencil, the size of the
// game screen. Read back for screenshots; blitted into the window's letter-box on screen. When
// the game screen fills the whole window, the window's own back buffer serves instead (UseWindow),
// so no full-screen copy is made each frame.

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
  // Draws straight into the current window's default framebuffer of this size (which must have
  // depth and stencil: see WindowHasDepthStencil) until the next Resize.
  void UseWindow(int width, int height);
  bool InWindow() const { return _inWindow; }
  // Whether the current context's default framebuffer has 24 depth and 8 stencil bits.
  static bool WindowHasDepthStencil();
  void Bind() const;
  int Width() const { return _width; }
  int Height() const { return _height; }
  // RGBA rows from the top down (in the window: of the back buffer, so before it is shown).
  void ReadPixels(std::vector<uint8_t>& rgba) const;
  // Into the default framebuffer at `viewport` (drawable pixels), the rest cleared to black;
  // nothing to do in the window.
  void BlitToScreen(const Rect& viewport, Vec2 drawableSize) const;

private:
  unsigned _fbo = 0, _colour = 0, _depth = 0;
  int _width = 0, _height = 0;
  bool _inWindow = false;
};

}  // namespace platform
