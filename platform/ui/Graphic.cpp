/*
 * Combines a graphic's colour with its tint channel by channel, and finds its rectangle component.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiRect.h"

namespace platform {

Color Graphic::DrawColor() const {
  return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

UiRect* Graphic::Rect() const { return GetComponent<UiRect>(); }

}  // namespace platform
