#pragma once
// Something drawn on a canvas (an Image or a Text) on the object of a UiRect. At most one per
// object. The colour drawn is `color` times the tint a Button puts on its target graphic, times
// the alpha of the AlphaGroups above it. A graphic that takes rays is what the UI event system
// hits; a fully transparent one still takes them.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/UiChanges.h"

namespace platform {

class UiRect;

class Graphic : public Component {
public:
  // The colour bumps UiChanges::DrawnCount() when it changes, the ray flag ElementCount().
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& color) { UiChanges::SetDrawn(_color, color); }
  // The colour with another alpha.
  void SetColorAlpha(float alpha) { SetColor({_color.r, _color.g, _color.b, alpha}); }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool takesRays) { UiChanges::SetElement(_raycastTarget, takesRays); }

  Color Tint() const { return _tint; }
  void SetTint(const Color& tint) { UiChanges::SetDrawn(_tint, tint); }
  // `color` times the tint.
  Color DrawColor() const;
  UiRect* Rect() const;

protected:
  explicit Graphic(bool takesRays) : _raycastTarget(takesRays) {}

private:
  Color _color{1, 1, 1, 1};
  bool _raycastTarget = true;
  Color _tint{1, 1, 1, 1};
};

}  // namespace platform
