#pragma once
// The browser's GL API for the shared renderer: OpenGL ES 3 as WebGL 2.

#include <GLES3/gl3.h>

namespace platform {

inline constexpr char kGlslVersionLine[] = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
// Whether the renderer streams its quads through mapped buffer ranges (unsynchronised): the
// desktop's drivers do it without a copy; WebGL 2 has no mapping, the quads go by glBufferSubData.
inline constexpr bool kGlMapsBufferRanges = false;

}  // namespace platform
