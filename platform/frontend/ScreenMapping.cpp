/*
 * Fits the game rectangle into the window's drawable area and converts points between the two.
 * Update works out the centred viewport, and both conversions and GameScale then read it, so
 * Update has to follow each change of window size or aspect.
 */
#include "platform/frontend/ScreenMapping.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vec2 ScreenMapping::FitWithin(Vec2 size, Vec2 available) {
  // Written as a negated test so that NaN sizes also end here, not in the division.
  if (!(size.x >= 1 && size.y >= 1) || !(available.x >= 1 && available.y >= 1)) return glm::max(size, Vec2{1, 1});
  const float scale = std::min({1.0f, available.x / size.x, available.y / size.y});
  if (scale >= 1) return size;
  // 1080 x 2340 within 1920 x 1000 gives a scale of 0.427 and 462 x 1000; the floor keeps rounding
  // from passing the available size.
  const Vec2 fitted = glm::min(glm::round(size * scale), glm::floor(available));
  return glm::max(fitted, Vec2{1, 1});
}

void ScreenMapping::Update(Vec2 windowSize, Vec2 drawableSize) {
  _windowSize = glm::max(windowSize, Vec2{1, 1});
  _drawableSize = glm::max(drawableSize, Vec2{1, 1});
  const float windowAspect = _drawableSize.x / _drawableSize.y;
  float width = _drawableSize.x, height = _drawableSize.y;
  if (std::abs(windowAspect / _aspect - 1) >= 0.01f) {
    if (windowAspect > _aspect) width = std::round(height * _aspect);
    else height = std::round(width / _aspect);
  }
  width = std::max(width, 1.0f);
  height = std::max(height, 1.0f);
  // At the default aspect a 1000 x 1000 drawable gives a width of 462 and a left bar of 269.
  _viewport = {std::floor((_drawableSize.x - width) / 2), std::floor((_drawableSize.y - height) / 2), width, height};
}

Vec2 ScreenMapping::WindowToGame(Vec2 windowPoint) const {
  const Vec2 scale = _drawableSize / _windowSize;
  // Window y runs down and game y runs up, hence the flip.
  const Vec2 drawable{windowPoint.x * scale.x, _drawableSize.y - windowPoint.y * scale.y};
  return (drawable - Vec2{_viewport.x, _viewport.y}) * GameScale();
}

Vec2 ScreenMapping::GameToWindow(Vec2 gamePoint) const {
  const Vec2 scale = _drawableSize / _windowSize;
  const Vec2 drawable = gamePoint / GameScale() + Vec2{_viewport.x, _viewport.y};
  return {drawable.x / scale.x, (_drawableSize.y - drawable.y) / scale.y};
}

Vec2 ScreenMapping::GameScale() const {
  const Vec2 game = GameSize();
  return {_viewport.width > 0 ? game.x / _viewport.width : 1, _viewport.height > 0 ? game.y / _viewport.height : 1};
}

}  // namespace platform
