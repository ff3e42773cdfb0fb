/*
 * Provides the surface a frame is drawn on, either an own framebuffer or the window's back buffer,
 * chosen by whether Resize or UseWindow was called last. Bind, ReadPixels and BlitToScreen all
 * follow that choice through one flag. With the own framebuffer a frame goes Resize, Bind,
 * drawing, then BlitToScreen to reach the window.
 */
#include "platform/frontend/gl/RenderTarget.h"

#include "platform/frontend/gl/GlHeader.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/frontend/PngFile.h"

namespace platform {

RenderTarget::~RenderTarget() {
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  if (_colour) glDeleteRenderbuffers(1, &_colour);
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
}

bool RenderTarget::Resize(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const bool wasInWindow = _inWindow;
  _inWindow = false;
  // UseWindow overwrites the stored size without touching the renderbuffers, so after it an equal
  // size does not prove that the storage fits, and it is allocated again.
  if (_fbo && !wasInWindow && width == _width && height == _height) return true;
  if (!_fbo) {
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_colour);
    glGenRenderbuffers(1, &_depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, _colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
  _width = width;
  _height = height;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Errorf("Renderer: the {} x {} framebuffer is incomplete", width, height);
    return false;
  }
  return true;
}

void RenderTarget::UseWindow(int width, int height) {
  _inWindow = true;
  _width = std::max(width, 1);
  _height = std::max(height, 1);
}

// Queries framebuffer 0 and puts the previous binding back. The sizes start at 0, so a failed
// query answers false.
bool RenderTarget::WindowHasDepthStencil() {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depth = 0, stencil = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return glGetError() == GL_NO_ERROR && depth >= 24 && stencil >= 8;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _inWindow ? 0 : _fbo);
  glViewport(0, 0, _width, _height);
}

void RenderTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(_width) * _height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _inWindow ? 0 : _fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL delivers the bottom row first, while callers expect the top row first.
  PngFile::FlipRows(rgba, _width, _height);
}

void RenderTarget::BlitToScreen(const Rect& viewport, Vec2 drawableSize) const {
  if (_inWindow) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(drawableSize.x), static_cast<GLsizei>(drawableSize.y));
  const auto x0 = static_cast<GLint>(viewport.x), y0 = static_cast<GLint>(viewport.y);
  const auto x1 = x0 + static_cast<GLint>(viewport.width), y1 = y0 + static_cast<GLint>(viewport.height);
  const auto w = static_cast<GLint>(drawableSize.x), h = static_cast<GLint>(drawableSize.y);
  // Black bars around the game: only the parts the blit leaves, so no pixel is written twice.
  glClearColor(0, 0, 0, 1);
  glEnable(GL_SCISSOR_TEST);
  // The first two bars span the full width below and above the picture; the side bars cover only
  // its height, so none overlap. A 1000 x 600 window with an 800 x 600 picture at x = 100 skips
  // the first two (height 0) and clears 100 columns on each side.
  const GLint bars[4][4] = {{0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
  for (const auto& bar : bars) {
    if (bar[2] <= 0 || bar[3] <= 0) continue;
    glScissor(bar[0], bar[1], bar[2], bar[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The scissor also limits blits, so leaving it on would cut the picture to the last bar.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
  // Equal sizes copy pixel for pixel; otherwise the picture is scaled with smoothing, which GL
  // permits here because only colour is copied.
  glBlitFramebuffer(0, 0, _width, _height, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                    viewport.width == _width && viewport.height == _height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
