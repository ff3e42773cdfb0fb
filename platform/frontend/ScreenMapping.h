#pragma once
// Where the game screen sits in the window. The game keeps a fixed aspect (the canvas scaler's
// reference, portrait 946 x 2048 by default): the largest rectangle of that aspect is centred in
// the window's drawable area and the rest are black bars. A window within 1 % of the aspect is
// used whole, so the default 540 x 1170 window is a 540 x 1170 game screen.
// Game pixels have their origin at the bottom left of that rectangle; SDL window coordinates
// have theirs at the top left of the window and may differ from drawable pixels (high-dpi).
// With a fixed game size (a run that reads its frames back at the size asked for) the game
// screen keeps that size whatever the window's, and is scaled into the rectangle.

#include "platform/core/MathTypes.h"

namespace platform {

class ScreenMapping {
public:
  static constexpr float kDefaultAspect = 946.0f / 2048.0f;

  // The largest size of `size`'s shape within `available`, in whole pixels (at least 1 x 1);
  // `size` itself when it fits. A window asked for taller than the desktop is made to fit.
  static Vec2 FitWithin(Vec2 size, Vec2 available);

  void SetAspect(float widthOverHeight) { _aspect = widthOverHeight > 0 ? widthOverHeight : kDefaultAspect; }
  // Whole pixels; {0, 0} follows the rectangle again.
  void SetFixedGameSize(Vec2 size) { _fixedGameSize = size; }
  float Aspect() const { return _aspect; }
  void Update(Vec2 windowSize, Vec2 drawableSize);

  // The game rectangle in drawable pixels, origin bottom left (for glViewport).
  Rect Viewport() const { return _viewport; }
  // Whole pixels, at least 1 x 1: the fixed size when there is one, else the rectangle's.
  Vec2 GameSize() const {
    return _fixedGameSize.x >= 1 && _fixedGameSize.y >= 1 ? _fixedGameSize : Vec2{_viewport.width, _viewport.height};
  }
  Vec2 WindowSize() const { return _windowSize; }
  Vec2 WindowToGame(Vec2 windowPoint) const;
  Vec2 GameToWindow(Vec2 gamePoint) const;

private:
  // Game pixels per drawable pixel of the rectangle.
  Vec2 GameScale() const;

  float _aspect = kDefaultAspect;
  Vec2 _fixedGameSize{0, 0};
  Vec2 _windowSize{540, 1170};
  Vec2 _drawableSize{540, 1170};
  Rect _viewport{0, 0, 540, 1170};
};

}  // namespace platform
