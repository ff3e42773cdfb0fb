#pragma once
// Clips the graphics below its object to its rectangle, for drawing and for hit tests alike.

#include "platform/core/Component.h"

namespace platform {

class RectMask : public Component {};

}  // namespace platform
