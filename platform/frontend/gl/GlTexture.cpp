#include "platform/frontend/gl/GlTexture.h"

#include "platform/frontend/gl/GlHeader.h"

#include <utility>

#include "platform/frontend/BuiltinSprites.h"

namespace platform {

GlTexture::~GlTexture() { Release(); }

GlTexture::GlTexture(GlTexture&& other) noexcept
    : _id(std::exchange(other._id, 0u)), _width(other._width), _height(other._height) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    Release();
    _id = std::exchange(other._id, 0u);
    _width = other._width;
    _height = other._height;
  }
  return *this;
}

void GlTexture::Upload(int width, int height, const uint8_t* rgba) {
  if (!_id) glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  _width = width;
  _height = height;
}

void GlTexture::Upload(const SpriteImage& image) { Upload(image.width, image.height, image.rgba.data()); }

void GlTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, _id);
}

void GlTexture::Release() {
  if (_id) glDeleteTextures(1, &_id);
  _id = 0;
  _width = _height = 0;
}

}  // namespace platform
