#pragma once
// The drawing calls of the desktop renderer, over OpenGL 3.3 core: lit primitives, and tinted
// textured quads in world space or screen space, with fills, scissor clips and stencil masks.
// It knows nothing of scene objects (SceneRenderer walks the scene and calls it). Needs a
// current GL context from Init to destruction.
//
// A frame: BeginFrame (clears), BeginWorld + DrawPrimitive..., BeginWorldOverlay + DrawQuad...
// (depth-tested, not depth-writing: world texts, particles, lines, world canvases),
// BeginScreen + DrawQuad... (screen pixels, origin bottom left), EndFrame.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/frontend/CoveredRows.h"
#include "platform/frontend/gl/GpuMesh.h"
#include "platform/frontend/PrimitiveMeshes.h"
#include "platform/frontend/gl/ShaderProgram.h"
#include "platform/frontend/SpriteTextures.h"
#include "platform/frontend/gl/TextCache.h"

namespace platform {

class RenderTarget;

// Texture coordinates of a quad; v0 is the texture's top row.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class QuadFill { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

struct QuadStyle {
  const GlTexture* texture = nullptr;  // null: plain colour
  Color color{1, 1, 1, 1};
  UvRect uv;
  QuadFill fill = QuadFill::None;
  float fillAmount = 1;
  int fillOrigin = 0;  // as Image::fillOrigin
  bool fillClockwise = true;
  float alphaTest = -1;  // fragments with less alpha are discarded (mask shapes)
};

struct PrimitiveStyle {
  Color color{1, 1, 1, 1};
  float cutOff = 2;  // the dissolve value ("_CutOff"): 1 or more draws the whole shape
  bool lit = true;
  Color emission{0, 0, 0, 0};  // added to the shaded colour
};

// What the last frame drew, counted from BeginFrame.
struct DrawCounters {
  int draws = 0;
  long triangles = 0;
  int unclearedRows = 0;  // rows whose colour was left to the frame's first draw
  int hiddenRows = 0;     // rows at the bottom left to what is drawn after RevealHiddenRows
};

class GlRenderer {
public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the quad programs; texts are drawn with `fonts`. False with the reason in `error`.
  // The mesh programs and meshes follow with the first world pass.
  bool Init(std::unique_ptr<FontRasterizer> fonts, std::string* error);

  SpriteTextures& Sprites() { return _sprites; }
  TextCache& Texts() { return *_texts; }

  // Clears depth and stencil, and the colour outside `drawn`: rows that the frame's first draw
  // covers from edge to edge (a backdrop), so no pixel there is written twice. The bottom
  // `hiddenRows` rows are neither cleared nor drawn (a scissor) until RevealHiddenRows: what is
  // drawn after it covers them with opaque pixels.
  void BeginFrame(RenderTarget& target, const Color& background, RowSpan drawn = {}, int hiddenRows = 0);
  void RevealHiddenRows();
  void BeginWorld(const Mat4& viewProjection);
  void DrawPrimitive(PrimitiveShape shape, const Mat4& model, const PrimitiveStyle& style);
  void BeginWorldOverlay();
  void BeginScreen(Vec2 screenSize);
  // Corners: bottom-left, top-left, top-right, bottom-right (world units or screen pixels).
  // Plain quads (no fill, no alpha test) in a row with the same texture and blending are drawn
  // together in one call, in their order, when the next differs or a pass or clip changes.
  void DrawQuad(const std::array<Vec3, 4>& corners, const QuadStyle& style);
  // Screen pass: draw only inside `clip` (null: everywhere).
  void SetClip(const Rect* clip);
  // Stencil masks: shapes drawn between BeginMaskShape and BeginMasked (with an alpha test)
  // bound what is drawn until EndMask.
  void BeginMaskShape();
  void BeginMasked();
  void EndMask();
  void EndFrame();
  const DrawCounters& Counters() const { return _counters; }

  static constexpr Vec3 kLightDirection{-0.35f, 0.85f, -0.4f};  // towards the light
  static constexpr float kAmbient = 0.5f;

private:
  void UseQuadProgram(const Mat4& transform);
  // Draws the quads staged so far, if any.
  void FlushQuads();
  // The mesh programs and meshes, made on the first world pass; false (logged once) if they
  // cannot be, and then no mesh is drawn.
  bool PrepareWorld();
  // Opaque draws skip blending: the result is the same, and the rasterizer need not read the
  // pixels underneath.
  void SetBlending(bool on);

  // The uniforms of a program that draws primitives.
  struct PrimitiveUniforms {
    int model = -1, viewProjection = -1, normal = -1, color = -1, cutOff = -1, light = -1, ambient = -1,
        emission = -1;
  };
  static PrimitiveUniforms LocateUniforms(const ShaderProgram& program);

  ShaderProgram _lit;
  ShaderProgram _flat;
  const ShaderProgram* _primitiveProgram = nullptr;  // in use in the world pass
  ShaderProgram _quad;
  ShaderProgram _plainQuad;  // no fill, no alpha test
  const ShaderProgram* _quadProgram = nullptr;  // in use in an overlay or screen pass
  static constexpr size_t kShapeCount = static_cast<size_t>(PrimitiveShape::Cone) + 1;
  std::array<std::unique_ptr<GpuMesh>, kShapeCount> _meshes;
  SpriteTextures _sprites;
  std::unique_ptr<TextCache> _texts;
  static constexpr int kQuadRing = 4096;  // quads the streaming vertex buffer holds
  static constexpr int kQuadBatch = 256;  // quads staged for one draw at most
  unsigned _quadVao = 0, _quadVbo = 0;
  int _quadCursor = 0;
  // The staged quads (six vertices each) and the state they are drawn with.
  struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec2 local;
    Color color;
  };
  std::vector<QuadVertex> _staged;
  const GlTexture* _stagedTexture = nullptr;
  const ShaderProgram* _stagedProgram = nullptr;
  bool _stagedBlending = true;
  Mat4 _viewProjection{1.0f};
  Vec2 _screenSize{1, 1};
  // Uniform locations.
  PrimitiveUniforms _litUniforms, _flatUniforms;
  int _quadTransform = -1, _quadTexture = -1, _quadColor = -1, _quadFill = -1, _quadFillAmount = -1,
      _quadFillOrigin = -1, _quadClockwise = -1, _quadAlphaTest = -1;
  int _plainTransform = -1, _plainTexture = -1;
  DrawCounters _counters;
  bool _blending = true;
  // The scissor: the clip SetClip set, within the rows drawn.
  void ApplyClip(bool clipping, const std::array<int, 4>& box);
  bool _clipping = false;
  std::array<int, 4> _clipBox{0, 0, 0, 0};
  int _hiddenRows = 0, _targetHeight = 0;
  std::array<int, 4> _bounds{0, 0, 0, 0};  // the rows drawn: x, y, width, height
  enum class WorldState { Unprepared, Ready, Failed } _worldState = WorldState::Unprepared;
};

}  // namespace platform
