#pragma once
// Clips the graphics below its object to the shape of the Image on the same object (its sprite;
// the whole rectangle for hit tests). The mask's own image is drawn only when `showMaskGraphic`.

#include "platform/core/Component.h"

namespace platform {

class SpriteMask : public Component {
public:
  bool showMaskGraphic = true;
};

}  // namespace platform
