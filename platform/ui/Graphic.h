#pragma once
// Something drawn on a canvas (an Image or a Text) on the object of a UiRect. At most one per
// object. The colour drawn is `color` times the tint a Button puts on its target graphic, times
// the alpha of the AlphaGroups above it. A graphic that takes rays is what the UI event system
// hits; a fully transparent one still takes them.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class UiRect;

class Graphic : public Component {
public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  Color Tint() const { return _tint; }
  void SetTint(const Color& tint) { _tint = tint; }
  // `color` times the tint.
  Color DrawColor() const;
  UiRect* Rect() const;

protected:
  explicit Graphic(bool takesRays) : raycastTarget(takesRays) {}

private:
  Color _tint{1, 1, 1, 1};
};

}  // namespace platform
