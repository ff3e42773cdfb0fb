/*
 * Issues the GL calls of a frame: clearing, primitives with depth, then textured quads in the
 * world or on the screen, with clips and stencil masks. A frame runs from BeginFrame to EndFrame,
 * and BeginWorld comes before primitives and world overlays. Quads are staged in memory and sent
 * in batches through a ring buffer, so a change of transform, clip or mask flushes them first. The
 * class remembers the bound program, blending and scissor to skip repeated calls, and that memory
 * must stay in step with GL.
 */
#include "platform/frontend/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/frontend/gl/GlHeader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/base/Log.h"
#include "platform/frontend/gl/RenderTarget.h"
#include "platform/frontend/ShaderSources.h"

namespace platform {

GlRenderer::GlRenderer() = default;

// The flat program declares no uCutOff, so DrawPrimitive sets that uniform only where its location
// is not negative.
GlRenderer::PrimitiveUniforms GlRenderer::LocateUniforms(const ShaderProgram& program) {
  PrimitiveUniforms u;
  u.model = program.Uniform("uModel");
  u.viewProjection = program.Uniform("uViewProjection");
  u.normal = program.Uniform("uNormalMatrix");
  u.color = program.Uniform("uColor");
  u.cutOff = program.Uniform("uCutOff");
  u.light = program.Uniform("uLightDirection");
  u.ambient = program.Uniform("uAmbient");
  u.emission = program.Uniform("uEmission");
  return u;
}

GlRenderer::~GlRenderer() {
  // Deleting needs the GL context to be still current; zero names were never created by Init.
  if (_quadVbo) glDeleteBuffers(1, &_quadVbo);
  if (_quadVao) glDeleteVertexArrays(1, &_quadVao);
}

// Both programs are built before any buffer is made, so a failed call leaves no vertex array and
// no text cache behind.
bool GlRenderer::Init(std::unique_ptr<FontRasterizer> fonts, std::string* error) {
  std::string message;
  if (!_quad.Build(ShaderSources::kQuadVertex, ShaderSources::kQuadFragment, &message)) {
    if (error) *error = "quad program: " + message;
    return false;
  }
  if (!_plainQuad.Build(ShaderSources::kQuadVertex, ShaderSources::kPlainQuadFragment, &message)) {
    if (error) *error = "plain quad program: " + message;
    return false;
  }
  _quadTransform = _quad.Uniform("uTransform");
  _quadTexture = _quad.Uniform("uTexture");
  _quadColor = _quad.Uniform("uColor");
  _quadFill = _quad.Uniform("uFill");
  _quadFillAmount = _quad.Uniform("uFillAmount");
  _quadFillOrigin = _quad.Uniform("uFillOrigin");
  _quadClockwise = _quad.Uniform("uFillClockwise");
  _quadAlphaTest = _quad.Uniform("uAlphaTest");
  _plainTransform = _plainQuad.Uniform("uTransform");
  _plainTexture = _plainQuad.Uniform("uTexture");

  glGenVertexArrays(1, &_quadVao);
  glGenBuffers(1, &_quadVbo);
  glBindVertexArray(_quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  // Reserves room for the whole ring without contents; FlushQuads fills it piece by piece.
  glBufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex) * 6 * kQuadRing, nullptr, GL_STREAM_DRAW);
  _quadCursor = 0;
  _staged.reserve(6 * kQuadBatch);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this moment, so the buffer has to be bound before
  // the attributes are set. The locations are those declared in kQuadVertex.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, local)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);

  _texts = std::make_unique<TextCache>(std::move(fonts));
  return true;
}

void GlRenderer::BeginFrame(RenderTarget& target, const Color& background, RowSpan drawn, int hiddenRows) {
  _counters = {};
  target.Bind();
  // Clearing obeys the scissor and the write masks, and the previous frame may have left depth
  // writes off, so all of them are reset first.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  glClearDepthf(1.0f);
  glClearStencil(0);
  const int width = target.Width(), height = target.Height();
  _hiddenRows = std::clamp(hiddenRows, 0, height);
  _counters.hiddenRows = _hiddenRows;
  _bounds = {0, _hiddenRows, width, height - _hiddenRows};
  // With 1000 rows, 100 of them hidden, and a drawn span of 50 to 800, the span becomes 100 to
  // 800: 701 rows stay uncleared, nothing is cleared below them, and 199 rows are cleared from 801
  // up.
  drawn.first = std::max(drawn.first, _hiddenRows);
  drawn.last = std::min(drawn.last, height - 1);
  // Depth and stencil are cleared whole, in one fill of the buffer; the colour only where nothing
  // will cover it: a software rasterizer fills every cleared pixel.
  if (drawn.Empty() && _hiddenRows == 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    // Must come before the scissor is switched on, or depth and stencil would be cleared only in
    // part.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    if (drawn.Empty()) {
      glScissor(_bounds[0], _bounds[1], _bounds[2], _bounds[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    } else {
      _counters.unclearedRows = drawn.last - drawn.first + 1;
      if (drawn.first > _hiddenRows) {
        glScissor(0, _hiddenRows, width, drawn.first - _hiddenRows);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      if (drawn.last < height - 1) {
        glScissor(0, drawn.last + 1, width, height - 1 - drawn.last);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  _targetHeight = height;
  _clipping = true;  // so that the unclipped scissor state below is set, whatever it was
  ApplyClip(false, {0, 0, 0, 0});
  glEnable(GL_BLEND);
  _blending = true;
  // Alpha has its own factors so that the target stays opaque: 0.5 drawn over 1 gives 0.5 + 1 x
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _screenSize = {static_cast<float>(target.Width()), static_cast<float>(target.Height())};
}

// Opens the rows that BeginFrame held back. Their colour was not cleared, so what is drawn next
// has to cover them.
void GlRenderer::RevealHiddenRows() {
  if (_hiddenRows == 0) return;
  // Quads staged so far belong under the old bounds and must not spill into the opened rows.
  FlushQuads();
  _hiddenRows = 0;
  _bounds[1] = 0;
  _bounds[3] = _targetHeight;
  const bool clipping = _clipping;
  _clipping = !clipping;  // forces the scissor to be set again with the new bounds
  ApplyClip(clipping, _clipBox);
}

bool GlRenderer::PrepareWorld() {
  // A failure is remembered as well, so a program that does not build is logged once and not
  // compiled again every frame.
  if (_worldState != WorldState::Unprepared) return _worldState == WorldState::Ready;
  // Made for the first frame that shows the scene: frames before it (the cover of the first
  // level change) need none of this, and the window shows sooner.
  _worldState = WorldState::Failed;
  std::string message;
  if (!_lit.Build(ShaderSources::kLitVertex, ShaderSources::kLitFragment, &message)) {
    Log::Error("Renderer: lit program: " + message + "; meshes are not drawn");
    return false;
  }
  if (!_flat.Build(ShaderSources::kFlatVertex, ShaderSources::kFlatFragment, &message)) {
    Log::Error("Renderer: flat program: " + message + "; meshes are not drawn");
    return false;
  }
  _litUniforms = LocateUniforms(_lit);
  _flatUniforms = LocateUniforms(_flat);
  // The array index is the shape's enum value, so the enum has to count up from 0 without gaps to
  // the array's size.
  for (int s = 0; s < static_cast<int>(_meshes.size()); ++s) {
    _meshes[static_cast<size_t>(s)] = std::make_unique<GpuMesh>();
    _meshes[static_cast<size_t>(s)]->Upload(PrimitiveMeshes::Build(static_cast<PrimitiveShape>(s)));
  }
  _worldState = WorldState::Ready;
  return true;
}

void GlRenderer::BeginWorld(const Mat4& viewProjection) {
  _viewProjection = viewProjection;
  // Forgets the program of the last world pass, since quad programs have been bound in between.
  _primitiveProgram = nullptr;
  glEnable(GL_DEPTH_TEST);
  // At equal depth the later drawing wins.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  if (!PrepareWorld()) return;
  const Vec3 light = glm::normalize(kLightDirection);
  // Uniforms belong to a program, so both need the frame's values before either draws.
  for (const auto& [program, u] : {std::pair{&_flat, &_flatUniforms}, std::pair{&_lit, &_litUniforms}}) {
    program->Use();
    glUniformMatrix4fv(u->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(u->light, light.x, light.y, light.z);
  }
  // The loop ends with the lit program, which is therefore the one in use.
  _primitiveProgram = &_lit;
}

void GlRenderer::DrawPrimitive(PrimitiveShape shape, const Mat4& model, const PrimitiveStyle& style) {
  const float cutOff = style.cutOff;
  const Color& color = style.color;
  // At -1 or less the shader would discard every pixel, so the draw is skipped.
  if (cutOff <= -1 || _worldState != WorldState::Ready) return;
  // Quads staged earlier have to reach the target before this shape and under their own state.
  FlushQuads();
  const GpuMesh* mesh = _meshes[static_cast<size_t>(shape)].get();
  if (!mesh) return;
  // A dissolving shape shows its inside through the holes; a whole one needs only its front.
  if (cutOff < 1) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  // Translucent shapes are tested against depth but do not write it, so they hide nothing drawn
  // after them. An alpha of 0.9995 counts as solid here yet is still blended below.
  glDepthMask(color.a >= 0.999f ? GL_TRUE : GL_FALSE);
  SetBlending(color.a < 1);
  const glm::mat3 linear(model);
  // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
  // stretching x by 2 halves the normal's x. The shaders normalise the length.
  const glm::mat3 normal = glm::transpose(glm::inverse(linear));
  // Whole flat-faced shapes get their colour per vertex: the same on every pixel of a face. A
  // mirroring transform shows back faces, whose normal the lit program flips per pixel.
  const bool flatFaces = shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane || shape == PrimitiveShape::Quad;
  const ShaderProgram* program = flatFaces && cutOff >= 1 && glm::determinant(linear) > 0 ? &_flat : &_lit;
  if (program != _primitiveProgram) {
    program->Use();
    _primitiveProgram = program;
  }
  const PrimitiveUniforms& u = program == &_flat ? _flatUniforms : _litUniforms;
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(u.normal, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(u.color, color.r, color.g, color.b, color.a);
  if (u.cutOff >= 0) glUniform1f(u.cutOff, cutOff);
  // An ambient of 1 leaves no share for the diffuse term, which makes the shape unlit without
  // another program.
  glUniform1f(u.ambient, style.lit ? kAmbient : 1.0f);
  glUniform3f(u.emission, style.emission.r, style.emission.g, style.emission.b);
  mesh->Draw();
  ++_counters.draws;
  _counters.triangles += mesh->IndexCount() / 3;
}

// Blending has to be switched through here; a direct GL call would leave _blending wrong and a
// later change would be skipped.
void GlRenderer::SetBlending(bool on) {
  if (on == _blending) return;
  if (on) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  _blending = on;
}

void GlRenderer::UseQuadProgram(const Mat4& transform) {
  // The staged corners were meant for the transform still set, so they go out before it is
  // replaced.
  FlushQuads();
  _plainQuad.Use();
  glUniformMatrix4fv(_plainTransform, 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(_plainTexture, 0);
  // Bound last to agree with _quadProgram below. Both programs get the transform here because
  // later switches between them only bind.
  _quad.Use();
  glUniformMatrix4fv(_quadTransform, 1, GL_FALSE, glm::value_ptr(transform));
  glUniform1i(_quadTexture, 0);
  _quadProgram = &_quad;
  glBindVertexArray(_quadVao);
}

// Relies on the matrix kept by BeginWorld. Depth is tested but not written, so overlays disappear
// behind meshes without hiding each other.
void GlRenderer::BeginWorldOverlay() {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  UseQuadProgram(_viewProjection);
}

void GlRenderer::BeginScreen(Vec2 screenSize) {
  _screenSize = screenSize;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // One unit is one pixel from the bottom left: on a 540 x 1170 screen the point (270, 585) lands
  // in the centre.
  UseQuadProgram(glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y, -1.0f, 1.0f));
}

// Corners go bottom left, top left, top right, bottom right, as the local coordinates below show.
// Plain quads carry their colour in the vertices and can share a batch; others need uniforms of
// their own and are drawn alone. Quads are never reordered, so later ones paint over earlier ones.
void GlRenderer::DrawQuad(const std::array<Vec3, 4>& corners, const QuadStyle& style) {
  const GlTexture* texture = style.texture ? style.texture : &_sprites.White();
  // An alpha test of 0 or less discards nothing.
  const bool plain = style.fill == QuadFill::None && style.alphaTest <= 0;
  const ShaderProgram* program = plain ? &_plainQuad : &_quad;
  // Plain colour fills (a white texel) at full alpha cover what is under them.
  const bool blending = !(plain && !style.texture && style.color.a >= 1);
  if (!_staged.empty() && (!plain || _stagedProgram != program || _stagedTexture != texture ||
                           _stagedBlending != blending || _staged.size() >= 6 * kQuadBatch))
    FlushQuads();
  // Only the pointer is kept, so the texture has to outlive the next flush.
  _stagedTexture = texture;
  _stagedProgram = program;
  _stagedBlending = blending;
  if (!plain) {
    // Uniform calls reach the program in use, so it must be bound before they are made.
    if (program != _quadProgram) {
      program->Use();
      _quadProgram = program;
    }
    glUniform4f(_quadColor, style.color.r, style.color.g, style.color.b, style.color.a);
    glUniform1i(_quadFill, static_cast<int>(style.fill));
    glUniform1f(_quadFillAmount, style.fillAmount);
    glUniform1i(_quadFillOrigin, style.fillOrigin);
    glUniform1i(_quadClockwise, style.fillClockwise ? 1 : 0);
    glUniform1f(_quadAlphaTest, style.alphaTest);
  }
  const UvRect& uv = style.uv;
  const QuadVertex v[4] = {
      {corners[0], {uv.u0, uv.v1}, {0, 0}, style.color},
      {corners[1], {uv.u0, uv.v0}, {0, 1}, style.color},
      {corners[2], {uv.u1, uv.v0}, {1, 1}, style.color},
      {corners[3], {uv.u1, uv.v1}, {1, 0}, style.color},
  };
  // The two triangles a fan of the four corners makes, in its order.
  for (int i : {0, 1, 2, 0, 2, 3}) _staged.push_back(v[i]);
  // Sent at once, before another quad can overwrite these uniforms.
  if (!plain) FlushQuads();
}

void GlRenderer::FlushQuads() {
  if (_staged.empty()) return;
  const int quads = static_cast<int>(_staged.size() / 6);
  // Each batch takes the next free slots of the ring, so no write waits for (or, with a software
  // rasterizer, flushes) the draws already queued; a full ring gets fresh storage.
  glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
  // A batch has to fit an empty ring, so kQuadBatch must not exceed kQuadRing.
  if (_quadCursor + quads > kQuadRing) {
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex) * 6 * kQuadRing, nullptr, GL_STREAM_DRAW);
    _quadCursor = 0;
  }
  // With the cursor at 10 and 3 quads staged, vertices 60 to 77 are written and drawn, and the
  // cursor moves to 13.
  const int first = _quadCursor * 6;
  const GLintptr offset = static_cast<GLintptr>(sizeof(QuadVertex)) * first;
  const auto bytes = static_cast<GLsizeiptr>(sizeof(QuadVertex) * _staged.size());
  bool written = true;
  if constexpr (kGlMapsBufferRanges) {
    // Unsynchronized mapping makes GL skip waiting for earlier draws. That holds only because a
    // slot is not written twice before the ring gets new storage.
    void* slot = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (slot) {
      std::memcpy(slot, _staged.data(), static_cast<size_t>(bytes));
      glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
      written = false;
    }
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, _staged.data());
  }
  // Emptied even when mapping failed: those quads are dropped and the cursor stays, so the next
  // batch uses the same slots.
  _staged.clear();
  if (!written) return;
  _quadCursor += quads;
  _stagedTexture->Bind(0);
  if (_stagedProgram != _quadProgram) {
    _stagedProgram->Use();
    _quadProgram = _stagedProgram;
  }
  SetBlending(_stagedBlending);
  glDrawArrays(GL_TRIANGLES, first, 6 * quads);
  ++_counters.draws;
  _counters.triangles += 2 * quads;
}

// A null clip turns clipping off.
void GlRenderer::SetClip(const Rect* clip) {
  std::array<int, 4> box{0, 0, 0, 0};
  if (clip) {
    // Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2 becomes 10
    // to 16.
    const float x0 = std::floor(clip->x), y0 = std::floor(clip->y);
    const float x1 = std::ceil(clip->XMax()), y1 = std::ceil(clip->YMax());
    box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0.0f, x1 - x0)),
           static_cast<int>(std::max(0.0f, y1 - y0))};
  }
  ApplyClip(clip != nullptr, box);
}

void GlRenderer::ApplyClip(bool clipping, const std::array<int, 4>& box) {
  // Unchanged, the quads staged so far go on with the next.
  if (clipping ? _clipping && box == _clipBox : !_clipping) return;
  FlushQuads();
  _clipping = clipping;
  _clipBox = box;
  // While rows are hidden the scissor stays on even without a clip, since it alone keeps drawing
  // out of them.
  if (!clipping && _hiddenRows == 0) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // The clip within the rows drawn.
  std::array<int, 4> r = _bounds;
  if (clipping) {
    // With 100 rows hidden, a clip from y 60 to 160 leaves 100 to 160. An empty overlap becomes
    // size 0, because GL rejects negative sizes.
    const int x0 = std::max(box[0], _bounds[0]), y0 = std::max(box[1], _bounds[1]);
    const int x1 = std::min(box[0] + box[2], _bounds[0] + _bounds[2]);
    const int y1 = std::min(box[1] + box[3], _bounds[1] + _bounds[3]);
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(r[0], r[1], r[2], r[3]);
}

// Starts a mask: what is drawn until BeginMasked marks the stencil with 1 and shows no colour.
// Clearing first drops the previous mask, so masks do not nest. Fragments discarded by the alpha
// test leave no mark, which lets a sprite's outline shape the mask.
void GlRenderer::BeginMaskShape() {
  FlushQuads();
  glEnable(GL_STENCIL_TEST);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void GlRenderer::BeginMasked() {
  // The mask's own quads must go out while colour writes are still off.
  FlushQuads();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_EQUAL, 1, 0xFF);
  // Keeps the marks unchanged, so any number of elements can use the same mask.
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GlRenderer::EndMask() {
  // Staged quads still need the stencil test, so they are drawn before it ends.
  FlushQuads();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
}

void GlRenderer::EndFrame() {
  FlushQuads();
  glDisable(GL_SCISSOR_TEST);
  // Matches the scissor just switched off.
  _clipping = false;
  glDisable(GL_STENCIL_TEST);
  glBindVertexArray(0);
  // There is no text cache if Init did not succeed.
  if (_texts) _texts->EndFrame();
}

}  // namespace platform
