#pragma once
// The desktop's GL API for the shared renderer: OpenGL 3.3 core through libepoxy.

#include <epoxy/gl.h>

namespace platform {

inline constexpr char kGlslVersionLine[] = "#version 330 core\n";

}  // namespace platform
