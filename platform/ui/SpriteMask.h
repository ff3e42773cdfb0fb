#pragma once
// Clips the graphics below its object to the shape of the Image on the same object (its sprite;
// the whole rectangle for hit tests). The mask's own image is drawn only when `showMaskGraphic`.

#include "platform/core/Component.h"
#include "platform/ui/UiChanges.h"

namespace platform {

class SpriteMask : public Component {
public:
  // Bumps UiChanges::ElementCount() when it changes.
  bool ShowMaskGraphic() const { return _showMaskGraphic; }
  void SetShowMaskGraphic(bool show) { UiChanges::SetElement(_showMaskGraphic, show); }

private:
  bool _showMaskGraphic = true;
};

}  // namespace platform
