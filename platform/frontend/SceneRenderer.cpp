/*
 * Draws one frame through _gl: the camera's meshes, lines, particles, world UI and world texts,
 * then the screen UI, then the ads. Render drives it all, and first looks for surfaces that hide
 * everything behind them, so that hidden work and clearing can be skipped. It then stores the
 * camera's axes, position and pixel scale in fields that the world drawing methods read, so those
 * methods rely on Render having set them for the current frame. Quads are passed round as four
 * corners in one order: bottom left, top left, top right, bottom right. Text goes through a layout
 * cache that outlives the frame and is pruned at its end.
 */
#include "platform/frontend/SceneRenderer.h"

#include "platform/backends/Backends.h"
#include "platform/frontend/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/frontend/gl/RenderTarget.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/WorldLine.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

constexpr int kCutOff = Material::PropertyToId("_CutOff");
constexpr int kEmission = Material::PropertyToId("_EmissionColor");
constexpr Color kDefaultBackground{0.45f, 0.62f, 0.85f, 1};
// Bounds on the glyph size, in layout pixels, for text placed in the world. Divided by a font size
// they bound pixelsPerUnit: font size 2 gives 4 to 80. Screen text is not held to them.
constexpr float kMinTextPixels = 8, kMaxTextPixels = 160;

// The index fills the upper 32 bits and the generation the lower, so an index that returns with
// another generation gets its own layout in the cache.
uint64_t KeyOf(const Object& o) { return (static_cast<uint64_t>(o.Id().index) << 32) | o.Id().generation; }

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Counter-clockwise with y up: (1, 0) turned by 90 degrees gives (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The order of the corners matters to the callers: c[3] - c[0] is taken as the width and c[1] -
// c[0] as the height. Rotation turns each corner about e.pivot, so the pivot has to be in the same
// screen coordinates as the rectangle.
std::array<Vec3, 4> ScreenCorners(const UiElement& e) {
  const Rect& r = e.screenRect;
  const Vec2 local[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  std::array<Vec3, 4> out;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = e.rotation == 0 ? local[i] : e.pivot + Rotate(local[i] - e.pivot, e.rotation);
    out[static_cast<size_t>(i)] = {p.x, p.y, 0};
  }
  return out;
}

// The centred square of a parallelogram (built-in sprites are square).
std::array<Vec3, 4> PreserveSquare(const std::array<Vec3, 4>& c) {
  // Shortens the longer side and moves the origin by half of what was cut. For 200 x 100, the
  // width shrinks by 0.5 and the origin moves by 0.25 of 200, so the square runs from 50 to 150. A
  // side of zero length returns the corners unchanged, which also keeps the divisions valid.
  const Vec3 across = c[3] - c[0], up = c[1] - c[0];
  const float w = glm::length(across), h = glm::length(up);
  if (w <= 0 || h <= 0) return c;
  Vec3 a = across, u = up, origin = c[0];
  if (w > h) {
    a = across * (h / w);
    origin += across * (0.5f * (1 - h / w));
  } else {
    u = up * (w / h);
    origin += up * (0.5f * (1 - w / h));
  }
  return {origin, origin + u, origin + u + a, origin + a};
}

QuadFill FillOf(FillMethod m) {
  switch (m) {
    case FillMethod::Horizontal: return QuadFill::Horizontal;
    case FillMethod::Vertical: return QuadFill::Vertical;
    case FillMethod::Radial360: return QuadFill::Radial;
    case FillMethod::None: break;
  }
  return QuadFill::None;
}

}  // namespace

bool SceneRenderer::Init(std::unique_ptr<FontRasterizer> fonts, std::string* error) {
  return _gl.Init(std::move(fonts), error);
}

void SceneRenderer::Render(Engine& engine, RenderTarget& target) {
  // The frame number is the clock of the layout cache: LayoutFor stamps entries with it and
  // EvictLayouts measures their age by it.
  ++_frame;
  Camera* camera = Camera::Main();
  const Vec2 size{static_cast<float>(target.Width()), static_cast<float>(target.Height())};
  Mat4 viewProjection(1);
  RowSpan backdropRows;
  // Reset here because FindBackdrop does not run on every path and compares against this field. A
  // pointer left from an earlier frame could name a renderer that no longer exists.
  _backdrop = nullptr;
  UiLayout* ui = engine.FindModule<UiLayout>();
  const std::vector<UiElement>* elements = ui ? &ui->Build() : nullptr;
  // Under a screen element that hides the whole screen nothing needs drawing, nor clearing.
  const size_t cover = elements ? FindCover(*elements, size) : 0;
  // FindCover answers elements->size() when nothing covers the screen, so only a smaller index is
  // a real cover.
  const bool covered = elements && cover < elements->size();
  if (covered) {
    backdropRows = {0, target.Height() - 1};
  } else if (camera) {
    viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    backdropRows = FindBackdrop(viewProjection, target.Width(), target.Height());
  }
  // The ad strip at the bottom is drawn last, opaque: nothing under it is drawn or cleared.
  const IMediation& mediation = Backends::GetMediation();
  _gl.BeginFrame(target, camera ? camera->backgroundColor : kDefaultBackground, backdropRows,
                 AdOverlayOpaqueRows(mediation, size));

  if (camera && !covered) {
    // The columns of the camera's matrix are its right axis, up axis and position. Normalizing
    // removes any scale, so quads built from the axes keep their size.
    const Mat4 cameraToWorld = camera->CameraToWorldMatrix();
    _cameraRight = glm::normalize(Vec3(cameraToWorld[0]));
    _cameraUp = glm::normalize(Vec3(cameraToWorld[1]));
    // Into the screen, whichever way camera space points its z: the view is left-handed.
    _cameraForward = glm::normalize(glm::cross(_cameraRight, _cameraUp));
    _cameraPosition = Vec3(cameraToWorld[3]);
    // Screen pixels that one world unit spans at depth 1; dividing by a depth gives the scale
    // there. With 1080 usable rows and a 90 degree field of view it is 1080 / (2 * 1) = 540, so 54
    // at depth 10. The lower limit of 1 keeps it positive when the inset takes up the whole
    // height.
    _pixelsPerUnitAtOne = std::max(1.0f, size.y - std::max(0.0f, camera->bottomInset)) /
                          (2 * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
    _gl.BeginWorld(viewProjection);
    DrawMeshes();
    _gl.BeginWorldOverlay();
    DrawLines();
    DrawParticles();
    if (elements)
      for (const UiElement& e : *elements)
        if (e.world) DrawElement(e, false);
    DrawWorldTexts(*camera);
  }

  if (elements) {
    _gl.BeginScreen(size);
    const SpriteMask* mask = nullptr;
    for (size_t i = covered ? cover : 0; i < elements->size(); ++i) {
      const UiElement& e = (*elements)[i];
      if (e.world) continue;
      // Neighbouring elements under the same mask share one drawing of its shape. The shape is
      // drawn again whenever the mask changes, so a sequence A, B, A draws three shapes.
      if (e.spriteMask != mask) {
        mask = e.spriteMask;
        const UiElement* shape = nullptr;
        // Searches backwards from the element just before i for the one that belongs to the mask's
        // object. It may go below cover, so a mask whose own element was skipped still supplies
        // its shape. Without a mask, or with none found earlier in the list, the element is drawn
        // unmasked.
        for (size_t j = i; mask && j-- > 0;)
          if ((*elements)[j].object == &mask->sceneObject()) {
            shape = &(*elements)[j];
            break;
          }
        if (shape) {
          // The clip still set is that of the previous element and would cut the mask's shape.
          _gl.SetClip(nullptr);
          _gl.BeginMaskShape();
          DrawMaskShape(*shape);
          _gl.BeginMasked();
        } else {
          _gl.EndMask();
        }
      }
      DrawElement(e, true);
    }
    // The last element's clip and mask must not carry over to the ads.
    _gl.SetClip(nullptr);
    _gl.EndMask();
  } else {
    // Without any UI the screen pass is still begun, because the ads are drawn in it.
    _gl.BeginScreen(size);
  }
  _gl.RevealHiddenRows();
  DrawAdOverlays(_gl, mediation, size);
  _gl.EndFrame();
  EvictLayouts();
}

// Gives the part of the screen that the element surely overwrites. It answers false in any
// doubtful case: a missed cover costs only extra drawing, while a wrong one would make Render skip
// things that can be seen. A rotated element is refused because a Rect cannot describe it.
bool SceneRenderer::OpaqueRect(const UiElement& e, Rect& out) {
  if (e.world || !e.visible || e.clipped || e.spriteMask || e.rotation != 0) return false;
  const auto* image = dynamic_cast<const Image*>(e.graphic);
  if (!image || image->IsSliced() || image->DrawColor().a * e.alpha < 1) return false;
  if (image->GetFillMethod() != FillMethod::None && image->FillAmount() < 1) return false;
  const GlTexture& texture = image->SpriteName().empty() ? _gl.Sprites().White() : _gl.Sprites().Get(image->SpriteName());
  const GlTexture::Box& opaque = texture.Opaque();
  // An inverted box means the texture has no opaque part to count on.
  if (opaque.u0 > opaque.u1 || opaque.v0 > opaque.v1) return false;
  std::array<Vec3, 4> c = ScreenCorners(e);
  if (image->PreserveAspect() && !image->SpriteName().empty()) c = PreserveSquare(c);
  // Corner 0 is the bottom left, with the texture's v = 1; corner 2 the top right.
  const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
  // Written as a negation so that NaN is refused too.
  if (!(w > 0) || !(h > 0)) return false;
  const float x0 = c[0].x + std::clamp(opaque.u0, 0.0f, 1.0f) * w, x1 = c[0].x + std::clamp(opaque.u1, 0.0f, 1.0f) * w;
  // v runs downwards while y runs upwards, so the two ends swap. An opaque box from v 0.2 to 0.9
  // on an image 100 high covers y from 10 to 80 above its bottom edge.
  const float y0 = c[0].y + (1 - std::clamp(opaque.v1, 0.0f, 1.0f)) * h;
  const float y1 = c[0].y + (1 - std::clamp(opaque.v0, 0.0f, 1.0f)) * h;
  out = {x0, y0, x1 - x0, y1 - y0};
  return out.width > 0 && out.height > 0;
}

// Returns the index from which drawing may start, or elements.size() if there is none. Take a
// background at 0, an opaque left half at 1 and an opaque right half at 2: the right half alone is
// not enough, both together are, so the answer is 1. The search gives up once kMaxCoverRects
// opaque rectangles have not sufficed.
size_t SceneRenderer::FindCover(const std::vector<UiElement>& elements, Vec2 size) {
  // Opaque rectangles from the last element back: once together they hold every pixel centre of
  // the screen, whatever was drawn before them is overwritten.
  std::array<Rect, kMaxCoverRects> rects;
  size_t count = 0;
  for (size_t i = elements.size(); i-- > 0 && count < rects.size();) {
    Rect r;
      if (!OpaqueRect(elements[i], r)) continue;
    rects[count++] = r;
    if (RectsCover({rects.data(), count}, size)) return i;
  }
  return elements.size();
}

bool SceneRenderer::RectsCover(std::span<const Rect> rects, Vec2 size) {
  // What must be covered is the span of the pixel centres. The cells between every edge inside
  // it: each must lie in one rectangle.
  const float left = 0.5f, right = size.x - 0.5f, bottom = 0.5f, top = size.y - 0.5f;
  // Two border values plus at most two edges from each rectangle, so the caller must not pass more
  // than kMaxCoverRects.
  std::array<float, 2 * kMaxCoverRects + 2> xs, ys;
  size_t nx = 0, ny = 0;
  xs[nx++] = left;
  xs[nx++] = right;
  ys[ny++] = bottom;
  ys[ny++] = top;
  for (const Rect& r : rects) {
    for (float x : {r.x, r.XMax()})
      if (x > left && x < right) xs[nx++] = x;
    for (float y : {r.y, r.YMax()})
      if (y > bottom && y < top) ys[ny++] = y;
  }
  std::sort(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(nx));
  std::sort(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ny));
  // On a 100 x 100 screen, rectangles over x 0 to 60 and 50 to 100 give the stops 0.5, 50, 60 and
  // 99.5, and each cell fits in one of them. Were the second to start at 61, the cell from 60 to
  // 61 would fit in neither and the answer would be false. Equal stops give empty cells, which are
  // skipped.
  for (size_t i = 0; i + 1 < nx; ++i) {
    if (xs[i + 1] <= xs[i]) continue;
    for (size_t j = 0; j + 1 < ny; ++j) {
      if (ys[j + 1] <= ys[j]) continue;
      const bool inside = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
        return r.x <= xs[i] && r.XMax() >= xs[i + 1] && r.y <= ys[j] && r.YMax() >= ys[j + 1];
      });
      if (!inside) return false;
    }
  }
  return true;
}

// Chooses the plane or quad that fills the most whole rows, returns those rows and leaves the
// renderer in _backdrop. The two belong together: BeginFrame is told of the rows, and DrawMeshes
// must then draw that very renderer first.
RowSpan SceneRenderer::FindBackdrop(const Mat4& viewProjection, int width, int height) {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return {};
  // Counter-clockwise round the front face: the plane faces +y, the quad -z.
  static constexpr std::array<Vec3, 4> kPlane{Vec3{-5, 0, -5}, Vec3{5, 0, -5}, Vec3{5, 0, 5}, Vec3{-5, 0, 5}};
  // Both outlines restate the sizes built by PrimitiveMeshes, 10 x 10 for Plane and 1 x 1 for
  // Quad. If a mesh changes there, change it here too, or rows would be counted as covered that
  // the mesh does not fill.
  static constexpr std::array<Vec3, 4> kQuad{Vec3{-0.5f, -0.5f, 0}, Vec3{0.5f, -0.5f, 0}, Vec3{0.5f, 0.5f, 0},
                                             Vec3{-0.5f, 0.5f, 0}};
  RowSpan best;
  for (const MeshRenderer* r : world->MeshRenderers()) {
    if (r->shape != PrimitiveShape::Plane && r->shape != PrimitiveShape::Quad) continue;
    // Whole and opaque: drawn without blending, every pixel of it written.
    const PrimitiveStyle style = StyleOf(*r);
    if (style.color.a < 1 || style.cutOff < 1) continue;
    const RowSpan rows = CoveredRows(viewProjection * r->transform().LocalToWorld(),
                                     r->shape == PrimitiveShape::Plane ? kPlane : kQuad, width, height);
    // first and last are both inclusive, so comparing their differences compares row counts. On a
    // tie the earlier renderer stays.
    if (rows.Empty() || (_backdrop && rows.last - rows.first <= best.last - best.first)) continue;
    best = rows;
    _backdrop = r;
  }
  return best;
}

// Without a material the defaults of PrimitiveStyle hold, and a property the material lacks keeps
// its default as well. FindBackdrop and DrawMeshes both use this, so they judge and draw the same
// style.
PrimitiveStyle SceneRenderer::StyleOf(const MeshRenderer& r) {
  const Material* m = r.RenderMaterial();
  PrimitiveStyle style;
  if (m) {
    style.color = m->MainColor();
    if (m->HasFloat(kCutOff)) style.cutOff = m->GetFloat(kCutOff);
    if (m->HasColor(kEmission)) style.emission = m->GetColor(kEmission);
    style.lit = m->Shader() != "Unlit";
  }
  return style;
}

void SceneRenderer::DrawMeshes() {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  _translucent.clear();
  const auto draw = [this](const MeshRenderer& r) {
    _gl.DrawPrimitive(r.shape, r.transform().LocalToWorld(), StyleOf(r));
  };
  // The backdrop first: the depth buffer is clear, so it writes every pixel it covers.
  if (_backdrop) draw(*_backdrop);
  for (const MeshRenderer* r : world->MeshRenderers()) {
    if (r == _backdrop) continue;
    const Material* m = r->RenderMaterial();
    // Translucent meshes wait until the opaque ones are drawn, then go from far to near, so that
    // each blends over what lies behind it. The squared distance sorts like the distance itself
    // and saves a root; it is measured to the object's position, not to its surface.
    if (m && m->MainColor().a < 0.999f) {
      const Vec3 d = r->transform().Position() - _cameraPosition;
      _translucent.emplace_back(glm::dot(d, d), r);
      continue;
    }
    draw(*r);
  }
  std::sort(_translucent.begin(), _translucent.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, r] : _translucent) draw(*r);
}

void SceneRenderer::DrawWorldTexts(const Camera& camera) {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  // The drawing order: by sorting order, then the farther first.
  _textOrder.clear();
  for (const WorldText* text : world->WorldTexts()) {
    if (text->Runs().empty() || text->fontSize <= 0) continue;
    // Depth is measured along the view direction rather than straight to the text, since that is
    // what perspective scale depends on. Skipping texts up to the near plane also keeps points
    // behind the camera out of the division by depth below.
    const float depth = glm::dot(text->transform().Position() - _cameraPosition, _cameraForward);
    if (depth <= camera.nearClipPlane) continue;
    _textOrder.push_back({text->sortingOrder, depth, static_cast<uint32_t>(_textOrder.size()), text});
  }
  // std::sort, not stable_sort: no buffer to allocate; the list order breaks ties.
  std::sort(_textOrder.begin(), _textOrder.end(), [](const OrderedText& a, const OrderedText& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
  });
  for (const OrderedText& entry : _textOrder) {
    const WorldText& text = *entry.text;
    const std::vector<TextRun>& runs = text.Runs();
    const Transform& t = text.transform();
    const Vec3 scale = t.LossyScale();
    // Screen pixels per text unit. At 540 pixels per unit, depth 10 and scale 2 this is 108; for
    // font size 2 the clamp lowers it to 80. The glyphs are then made at 80 and stretched by the
    // frame.
    const float onScreen = _pixelsPerUnitAtOne / entry.depth * std::abs(scale.y);
    const float pixelsPerUnit =
        std::clamp(onScreen, kMinTextPixels / text.fontSize, kMaxTextPixels / text.fontSize);
    const TextLayout& layout = LayoutFor(KeyOf(text), runs, pixelsPerUnit, {0, 0}, text.alignment, false);
    TextFrame frame;
    frame.origin = t.Position();
    // One layout pixel spans scale / pixelsPerUnit world units, so the text keeps its size in the
    // world whatever resolution the clamp chose.
    frame.right = (text.billboard ? _cameraRight : t.Right()) * (scale.x / pixelsPerUnit);
    frame.up = (text.billboard ? _cameraUp : t.Up()) * (scale.y / pixelsPerUnit);
    if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
      // The glyphs in the outline's colour, moved round the eight neighbours, under the text.
      // A frame step is one layout pixel; the outline is measured in screen pixels.
      const float step = text.outlineWidth * pixelsPerUnit / std::max(onScreen, 1e-3f);
      const Color solid = text.outlineColor;
      for (int i = 0; i < 8; ++i) {
        static constexpr float kAround[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                                {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
        TextFrame moved = frame;
        moved.origin += (frame.right * kAround[i][0] + frame.up * kAround[i][1]) * step;
        DrawText(layout, runs, moved, 1, {1, 1, 1, 1}, &solid);
      }
    }
    DrawText(layout, runs, frame, 1, {1, 1, 1, 1});
  }
}

void SceneRenderer::DrawParticles() {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  QuadStyle style;
  style.texture = &_gl.Sprites().Get("circle");
  for (const ParticleEffect* effect : world->ParticleEffects()) {
    for (const Particle& p : effect->Particles()) {
      if (p.color.a <= 0 || p.size <= 0) continue;
      // size is the full edge length, hence the halves. Built from the camera's own axes, the quad
      // always lies parallel to the view plane.
      const Vec3 r = _cameraRight * (p.size * 0.5f), u = _cameraUp * (p.size * 0.5f);
      style.color = p.color;
      _gl.DrawQuad({p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u}, style);
    }
  }
}

void SceneRenderer::DrawLines() {
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  QuadStyle style;
  for (const WorldLine* line : world->WorldLines()) {
    const Vec3 a = line->WorldPosition(0), b = line->WorldPosition(1);
    const Vec3 along = b - a;
    if (glm::dot(along, along) <= 1e-12f || line->width <= 0) continue;
    // The cross product of the line and the sight line to its midpoint is perpendicular to both,
    // so the strip turns its full width to the camera. For a line pointing straight at the camera
    // it vanishes, and normalizing it would fail, so the camera's right axis steps in.
    Vec3 side = glm::cross(along, (a + b) * 0.5f - _cameraPosition);
    if (glm::dot(side, side) <= 1e-12f) side = _cameraRight;
    side = glm::normalize(side) * (line->width * 0.5f);
    style.color = line->color;
    _gl.DrawQuad({a - side, a + side, b + side, b - side}, style);
  }
}

void SceneRenderer::DrawElement(const UiElement& e, bool screen) {
  // Only world elements are tested against onScreen, and only screen elements get a clip
  // rectangle.
  if (!e.visible || !e.graphic || (!screen && !e.onScreen)) return;
  if (screen) _gl.SetClip(e.clipped ? &e.clipRect : nullptr);
  const std::array<Vec3, 4> corners =
      screen ? ScreenCorners(e) : std::array<Vec3, 4>{e.worldCorners[0], e.worldCorners[1], e.worldCorners[2], e.worldCorners[3]};

  if (const auto* image = dynamic_cast<const Image*>(e.graphic)) {
    QuadStyle style;
    style.color = image->DrawColor();
    style.color.a *= e.alpha;
    if (style.color.a <= 0) return;
    if (!image->SpriteName().empty()) style.texture = &_gl.Sprites().Get(image->SpriteName());
    style.fill = FillOf(image->GetFillMethod());
    style.fillAmount = image->FillAmount();
    style.fillOrigin = image->GetFillOrigin();
    style.fillClockwise = image->FillClockwise();
    // OpaqueRect squares the corners under the same condition. The two must agree, or the cover
    // search would count on pixels that are not drawn here.
    DrawImage(*image, image->PreserveAspect() && style.texture ? PreserveSquare(corners) : corners, style);
    return;
  }
  if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
    const std::vector<TextRun>& runs = text->Runs();
    if (runs.empty() || e.alpha <= 0) return;
    float pixelsPerUnit;
    Vec2 box;
    TextFrame frame;
    if (screen) {
      // On the screen a layout pixel is a screen pixel, so the frame's axes have length 1. The
      // first corner is already turned about the pivot; only the directions still need the
      // rotation.
      pixelsPerUnit = std::abs(e.scale.y);
      box = {e.screenRect.width, e.screenRect.height};
      const float r = glm::radians(e.rotation);
      const Vec2 right{std::cos(r), std::sin(r)};
      frame.origin = corners[0];
      frame.right = {right.x, right.y, 0};
      frame.up = {-right.y, right.x, 0};
    } else {
      const UiRect* rect = text->Rect();
      const Vec2 units = rect ? rect->Size() : Vec2{0, 0};
      if (units.x <= 0 || units.y <= 0) return;
      // Takes the resolution from the size on screen: 300 pixels across 3 units give 100. The
      // larger of the two ratios keeps text seen at a slant sharp in its less shortened direction.
      pixelsPerUnit = std::max(e.screenRect.width / units.x, e.screenRect.height / units.y);
      pixelsPerUnit = std::clamp(pixelsPerUnit, kMinTextPixels / std::max(text->FontSize(), 1e-3f),
                                 kMaxTextPixels / std::max(text->FontSize(), 1e-3f));
      box = units * pixelsPerUnit;
      frame.origin = corners[0];
      // Dividing each edge by the box size in layout pixels gives the world step of one layout
      // pixel, so the text follows the rectangle however it is turned.
      frame.right = (corners[3] - corners[0]) / box.x;
      frame.up = (corners[1] - corners[0]) / box.y;
    }
    const TextLayout& layout = LayoutFor(KeyOf(*text), runs, pixelsPerUnit, box, text->Alignment(), text->WordWrap());
    DrawText(layout, runs, frame, e.alpha, text->Tint());
  }
}

void SceneRenderer::DrawMaskShape(const UiElement& mask) {
  QuadStyle style;
  // Texels below half alpha do not count towards the shape. The image's own colour and alpha are
  // not passed on, so a mask shows through its shape even if its image is fully transparent. A
  // graphic that is not an image masks with its whole rectangle.
  style.alphaTest = 0.5f;
  if (const auto* image = dynamic_cast<const Image*>(mask.graphic)) {
    if (!image->SpriteName().empty()) style.texture = &_gl.Sprites().Get(image->SpriteName());
    style.fill = FillOf(image->GetFillMethod());
    style.fillAmount = image->FillAmount();
    style.fillOrigin = image->GetFillOrigin();
    style.fillClockwise = image->FillClockwise();
    DrawImage(*image, ScreenCorners(mask), style);
    return;
  }
  _gl.DrawQuad(ScreenCorners(mask), style);
}

void SceneRenderer::DrawImage(const Image& image, const std::array<Vec3, 4>& c, QuadStyle style) {
  const UiRect* rect = image.Rect();
  if (!image.IsSliced() || !style.texture || !rect) {
    _gl.DrawQuad(c, style);
    return;
  }
  // Nine quads over the parallelogram of the corners, with the matching parts of the texture.
  float xs[4], ys[4];
  // The stops are fractions of the rectangle, as the lambda below uses them: 0 is the left or
  // bottom edge and 1 the opposite one.
  image.SliceStops(rect->Size(), xs, ys);
  const float tw = static_cast<float>(std::max(style.texture->Width(), 1));
  const float th = static_cast<float>(std::max(style.texture->Height(), 1));
  const SliceBorder& b = image.GetSliceBorder();
  // Borders are in texels: 16 on each side of a texture 64 wide gives the stops 0, 0.25, 0.75 and
  // 1.
  const float us[4] = {0, std::clamp(b.left / tw, 0.0f, 1.0f), 1 - std::clamp(b.right / tw, 0.0f, 1.0f), 1};
  // Texture rows run from the top down.
  const float vs[4] = {1, 1 - std::clamp(b.bottom / th, 0.0f, 1.0f), std::clamp(b.top / th, 0.0f, 1.0f), 0};
  const Vec3 across = c[3] - c[0], up = c[1] - c[0];
  const auto at = [&](float x, float y) { return c[0] + across * x + up * y; };
  // A partial fill would otherwise apply to each of the nine quads separately.
  style.fill = QuadFill::None;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      style.uv = {us[i], vs[j + 1], us[i + 1], vs[j]};
      _gl.DrawQuad({at(xs[i], ys[j]), at(xs[i], ys[j + 1]), at(xs[i + 1], ys[j + 1]), at(xs[i + 1], ys[j])}, style);
    }
  }
}

// Rebuilds the layout only if an input differs from the last call with this key; pixelsPerUnit is
// compared exactly, so the slightest change counts. The returned reference points into the cache
// and is meant for use before EvictLayouts runs.
const TextLayout& SceneRenderer::LayoutFor(uint64_t key, const std::vector<TextRun>& runs, float pixelsPerUnit,
                                           Vec2 box, UiAlignment alignment, bool wrap) {
  CachedLayout& cached = _layouts[key];
  cached.lastFrame = _frame;
  const bool same = cached.pixelsPerUnit == pixelsPerUnit && cached.box == box && cached.alignment == alignment &&
                    cached.wrap == wrap && TextLayout::SameShape(cached.runs, runs);
  if (!same) {
    cached.runs = runs;
    cached.pixelsPerUnit = pixelsPerUnit;
    cached.box = box;
    cached.alignment = alignment;
    cached.wrap = wrap;
    cached.layout.Build(runs, pixelsPerUnit, box, alignment, wrap, _gl.Texts());
  }
  return cached.layout;
}

void SceneRenderer::DrawText(const TextLayout& layout, const std::vector<TextRun>& runs, const TextFrame& frame,
                             float alpha, const Color& tint, const Color* solid) {
  QuadStyle style;
  for (const TextPiece& piece : layout.Pieces()) {
    // The colour comes from the current runs, not from the cached piece, so a reused layout still
    // shows the present colours.
    const Color runColor = piece.run < static_cast<int>(runs.size()) ? runs[static_cast<size_t>(piece.run)].color
                                                                     : piece.color;
    float width = piece.rect.width, height = piece.rect.height;
    if (piece.kind == TextRunKind::Sprite) {
      if (solid) continue;  // an outline goes round the glyphs only
      style.texture = &_gl.Sprites().Get(piece.text);
      // An untinted sprite keeps its own colours and takes only the alpha of the run and the tint.
      style.color = piece.spriteTinted ? Times(runColor, tint) : Color{1, 1, 1, runColor.a * tint.a};
    } else {
      const GlTexture* texture = _gl.Texts().Get(piece.text, piece.pixelSize, piece.bold);
      if (!texture) continue;
      style.texture = texture;
      style.color = solid ? Color{solid->r, solid->g, solid->b, solid->a * runColor.a} : Times(runColor, tint);
      // The quad takes the size of the glyph texture, one texel per layout pixel, instead of
      // stretching it to the piece's rectangle.
      width = static_cast<float>(texture->Width());
      height = static_cast<float>(texture->Height());
    }
    style.color.a *= alpha;
    if (style.color.a <= 0) continue;
    const Vec3 p = frame.origin + frame.right * piece.rect.x + frame.up * piece.rect.y;
    const Vec3 w = frame.right * width, h = frame.up * height;
    _gl.DrawQuad({p, p + h, p + h + w, p + w}, style);
  }
}

// Looks through the cache on every 60th frame and drops layouts unused for more than 120. One last
// used in frame 10 survives frame 120, at an age of 110, and goes in frame 180. Without this, the
// entries of texts no longer drawn would pile up.
void SceneRenderer::EvictLayouts() {
  if (_frame % 60 != 0) return;
  for (auto it = _layouts.begin(); it != _layouts.end();) {
    if (_frame - it->second.lastFrame > 120) it = _layouts.erase(it);
    else ++it;
  }
}

}  // namespace platform
