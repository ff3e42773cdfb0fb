#pragma once
// GLSL 3.30 sources of the renderer's programs.
//   Lit:  shaded primitives in one colour under a directional light and an ambient term, with
//         the "_CutOff" dissolve: a 3-D value noise over the object's local position gives each
//         point a threshold in [-1, 1]; points whose threshold reaches the cut-off are discarded,
//         and a thin glowing rim runs along the edge. At 1 or more nothing is cut; at -1 or less
//         everything is.
//   Flat: the lit program's colour for whole shapes whose faces are flat (box, plane, quad),
//         computed once per vertex: each face has one normal, so every pixel gets the colour
//         the lit program would give it, without per-pixel shading.
//   Quad: textured quads (sprites, texts, billboards, particles, lines) tinted by a colour,
//         with fills over the quad's own 0..1 coordinates (horizontal, vertical, radial) and an
//         alpha test for stencil masks. The same program serves screen space and world space.
//         Quads with neither (most of them) take the plain variant, which only tints the texture:
//         a software rasterizer runs every branch of a shader for every pixel.

namespace platform {

struct ShaderSources {
  static const char* const kLitVertex;
  static const char* const kLitFragment;
  static const char* const kFlatVertex;
  static const char* const kFlatFragment;
  static const char* const kQuadVertex;
  static const char* const kQuadFragment;
  static const char* const kPlainQuadFragment;
};

}  // namespace platform
