/*
 * Multiplies colour and tint channel by channel, alpha included, and looks the UiRect up on each
 * call.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiRect.h"

namespace platform {

Color Graphic::DrawColor() const {
  return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
}

UiRect* Graphic::Rect() const { return GetComponent<UiRect>(); }

}  // namespace platform
