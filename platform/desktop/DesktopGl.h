#pragma once
// The desktop's GL API for the shared renderer: OpenGL 3.3 core through libepoxy.

#include <epoxy/gl.h>

namespace platform {

inline constexpr char kGlslVersionLine[] = "#version 330 core\n";
// Whether the renderer streams its quads through mapped buffer ranges (unsynchronised): the
// desktop's drivers do it without a copy; WebGL 2 has no mapping, the quads go by glBufferSubData.
inline constexpr bool kGlMapsBufferRanges = true;

}  // namespace platform
