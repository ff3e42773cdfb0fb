/*
 * Uploads RGBA pixels into a GL texture and, on request, works out which centred part of it hides
 * everything underneath. Upload fills the texture object and then hands the same pixels to
 * OpaqueBox, which searches for the largest fully opaque centred box and converts it to texture
 * coordinates. The object owns its GL id: moves pass the id on, and Release returns to the empty
 * state from which Upload can start again.
 */
#include "platform/frontend/gl/GlTexture.h"

#include "platform/frontend/gl/GlHeader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/frontend/BuiltinSprites.h"

namespace platform {
namespace {

// Texels [x0, x1) x [y0, y1) of the centred box that is `share` of each side.
struct TexelBox {
  int x0, y0, x1, y1;
};
// Rounds the size up and keeps at least one texel, so a tiny share still tests something. Width 10
// with share 0.5 gives w = 5 and x0 = 2, the texels 2 to 6; an odd remainder leaves the extra
// texel on the far side.
TexelBox CentredBox(int width, int height, float share) {
  const int w = std::clamp(static_cast<int>(std::ceil(width * share)), 1, width);
  const int h = std::clamp(static_cast<int>(std::ceil(height * share)), 1, height);
  const int x0 = (width - w) / 2, y0 = (height - h) / 2;
  return {x0, y0, x0 + w, y0 + h};
}

bool AllOpaque(int width, const uint8_t* rgba, const TexelBox& b) {
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 255) return false;
  return true;
}

// The largest opaque centred box (a smaller centred box of an opaque one is opaque too), then in
// texture coordinates where linear filtering reads only its texels; clamped edges read the edge.
GlTexture::Box OpaqueBox(int width, int height, const uint8_t* rgba) {
  if (width < 1 || height < 1 || !rgba) return {};
  float low = 0, high = 1;
  if (AllOpaque(width, rgba, CentredBox(width, height, 1))) {
    low = 1;
  } else {
    // Bisects the share: low has passed the test or is still 0, high has failed it. Twelve
    // halvings narrow the gap to 1/4096. The whole image is tested beforehand because mid never
    // reaches 1.
    for (int i = 0; i < 12; ++i) {
      const float mid = 0.5f * (low + high);
      (AllOpaque(width, rgba, CentredBox(width, height, mid)) ? low : high) = mid;
    }
  }
  if (low <= 0) return {};
  const TexelBox b = CentredBox(width, height, low);
  if (!AllOpaque(width, rgba, b)) return {};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  GlTexture::Box box;
  // Half a texel inwards lands on a texel centre, where filtering gives no weight to the neighbour
  // outside. Width 8 with texels 2 to 5 gives u0 = 2.5/8 and u1 = 5.5/8. A box one texel wide
  // gives u0 equal to u1, which does not count as empty.
  box.u0 = b.x0 == 0 ? 0 : (b.x0 + 0.5f) / w;
  box.u1 = b.x1 == width ? 1 : (b.x1 - 0.5f) / w;
  box.v0 = b.y0 == 0 ? 0 : (b.y0 + 0.5f) / h;
  box.v1 = b.y1 == height ? 1 : (b.y1 - 0.5f) / h;
  return box;
}

}  // namespace

GlTexture::~GlTexture() { Release(); }

GlTexture::GlTexture(GlTexture&& other) noexcept
    : _id(std::exchange(other._id, 0u)), _width(other._width), _height(other._height), _opaque(other._opaque) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    Release();
    _id = std::exchange(other._id, 0u);
    _width = other._width;
    _height = other._height;
    _opaque = other._opaque;
  }
  return *this;
}

void GlTexture::Upload(int width, int height, const uint8_t* rgba, bool findOpaque) {
  if (!_id) glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  // Unpack settings belong to the context, not the texture, so both are set here to match tightly
  // packed rows whatever an earlier upload left.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  _width = width;
  _height = height;
  _opaque = findOpaque ? OpaqueBox(width, height, rgba) : Box{};
}

void GlTexture::Upload(const SpriteImage& image) { Upload(image.width, image.height, image.rgba.data(), true); }

void GlTexture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, _id);
}

void GlTexture::Release() {
  if (_id) glDeleteTextures(1, &_id);
  _id = 0;
  _width = _height = 0;
  _opaque = {};
}

}  // namespace platform
