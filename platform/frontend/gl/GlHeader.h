#pragma once
// The GL API the shared renderer is compiled against, given by the runtime's build
// (GUNNER_GL_HEADER): the desktop's OpenGL 3.3 core, or OpenGL ES 3 (WebGL 2) in a browser. The
// header also names the GLSL version line the shaders start with (kGlslVersionLine) and whether
// buffer ranges can be mapped (kGlMapsBufferRanges). The renderer
// uses only what both APIs have.

#include GUNNER_GL_HEADER
