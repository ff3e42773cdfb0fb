#pragma once
// Draws the current engine's scene through its main camera into a render target:
//   1 the camera's background;
//   2 mesh renderers, lit (or unlit) in their material's main colour, dissolved by "_CutOff",
//     glowing with "_EmissionColor"; opaque ones first (led by the backdrop, whose rows step 1
//     leaves uncleared), then the translucent ones far to near;
//   3 depth-tested overlays that write no depth, in this order (labels last, over the rest):
//     world lines (camera-facing bands), particles (round camera-facing sprites), world-canvas
//     UI, and world texts (facing the camera unless told not to);
//   4 screen canvases in their draw order (UiLayout), with rect clips as scissors and sprite
//     masks through the stencil; sliced images as nine quads;
//   5 the installed ad network's banner strip and full-screen ad (AdOverlay).
// Without a main camera only the screen canvases are drawn, over the default background. What
// lies under a screen image that hides the whole screen is not drawn, nor what lies under the
// banner's opaque strip (steps 1 to 4 are kept to the rows above it).
// Text layouts are cached per graphic and rebuilt only when their runs' shape or box change.

#include <array>
#include <memory>
#include <span>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/frontend/gl/GlRenderer.h"
#include "platform/frontend/TextLayout.h"

namespace platform {

class Camera;
class Image;
class MeshRenderer;
class WorldText;
class RenderTarget;
struct UiElement;

class SceneRenderer {
public:
  // Needs a current GL context; false with the reason in `error`.
  bool Init(std::unique_ptr<FontRasterizer> fonts, std::string* error);
  void Render(Engine& engine, RenderTarget& target);
  GlRenderer& Gl() { return _gl; }
  const GlRenderer& Gl() const { return _gl; }

private:
  struct CachedLayout {
    std::vector<TextRun> runs;
    float pixelsPerUnit = 0;
    Vec2 box{0, 0};
    UiAlignment alignment = UiAlignment::UpperLeft;
    bool wrap = false;
    TextLayout layout;
    uint64_t lastFrame = 0;
  };
  // A parallelogram the text box maps onto: origin at the box's bottom left, axes per pixel.
  struct TextFrame {
    Vec3 origin{0, 0, 0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
  };

  // The whole, opaque plane or quad that covers the most rows of the target from edge to edge:
  // drawn first, onto a clear depth buffer, it writes every pixel of those rows, which the frame
  // therefore need not clear.
  RowSpan FindBackdrop(const Mat4& viewProjection, int width, int height);
  static PrimitiveStyle StyleOf(const MeshRenderer& r);
  // The element from which on opaque screen images (unclipped, unmasked, unturned) together
  // hide every pixel of the screen, or the list's size when there is none.
  size_t FindCover(const std::vector<UiElement>& elements, Vec2 size);
  // Where a screen element is drawn fully opaque: false if it may show what is under it anywhere.
  bool OpaqueRect(const UiElement& e, Rect& out);
  static bool RectsCover(std::span<const Rect> rects, Vec2 size);
  static constexpr size_t kMaxCoverRects = 8;
  void DrawMeshes();
  void DrawWorldTexts(const Camera& camera);
  void DrawParticles();
  void DrawLines();
  void DrawElement(const UiElement& element, bool screen);
  void DrawMaskShape(const UiElement& mask);
  // A plain, filled or sliced image over the corners.
  void DrawImage(const Image& image, const std::array<Vec3, 4>& corners, QuadStyle style);
  const TextLayout& LayoutFor(uint64_t key, const std::vector<TextRun>& runs, float pixelsPerUnit, Vec2 box,
                              UiAlignment alignment, bool wrap);
  // With `solid`, every glyph is drawn in that colour (its alpha times the run's): an outline.
  void DrawText(const TextLayout& layout, const std::vector<TextRun>& runs, const TextFrame& frame, float alpha,
                const Color& tint, const Color* solid = nullptr);
  void EvictLayouts();

  GlRenderer _gl;
  std::unordered_map<uint64_t, CachedLayout> _layouts;
  std::vector<std::pair<float, const MeshRenderer*>> _translucent;
  const MeshRenderer* _backdrop = nullptr;  // this frame's, drawn before the other meshes
  struct OrderedText {
    int order;
    float depth;
    uint32_t index;
    const WorldText* text;
  };
  std::vector<OrderedText> _textOrder;  // kept between frames: no allocation once it has grown
  uint64_t _frame = 0;
  Vec3 _cameraRight{1, 0, 0}, _cameraUp{0, 1, 0}, _cameraPosition{0, 0, 0}, _cameraForward{0, 0, 1};
  float _pixelsPerUnitAtOne = 1;  // screen pixels per world unit at a depth of one unit
};

}  // namespace platform
