#pragma once
// Tween shortcuts for UI components, on the generic tween::To. Each tween belongs to the
// component it changes: it dies quietly with it, and tween::KillTweensOf(&component) finds it.

#include "platform/core/MathTypes.h"
#include "platform/tween/Tween.h"

namespace platform {

class AlphaGroup;
class Graphic;
class Image;
class UiRect;

namespace tween {

// The group's alpha.
Tween Fade(AlphaGroup& group, float endAlpha, float duration);
// The alpha of the graphic's colour.
Tween Fade(Graphic& graphic, float endAlpha, float duration);
// The graphic's whole colour.
Tween ColorTo(Graphic& graphic, const Color& end, float duration);
Tween FillAmount(Image& image, float end, float duration);
Tween AnchorPos(UiRect& rect, const Vec2& end, float duration);
Tween AnchorPosX(UiRect& rect, float end, float duration);
Tween AnchorPosY(UiRect& rect, float end, float duration);
Tween SizeDelta(UiRect& rect, const Vec2& end, float duration);

}  // namespace tween
}  // namespace platform
