/*
 * Paints the simulated ads from the state of the mediation object, which it only reads.
 * Coordinates are pixels with the origin at the bottom left, and later quads go over earlier ones,
 * so backgrounds come before their texts. The banner strip or its empty slot is drawn first, then
 * the card of a running ad over the whole screen. The painting and the count of opaque rows take
 * the strip's height from the same helper, so the two agree.
 */
#include "platform/frontend/AdOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backends/Mediation.h"
#include "platform/frontend/gl/GlRenderer.h"

namespace platform {
namespace {

void Fill(GlRenderer& gl, const Rect& r, const Color& color) {
  QuadStyle style;
  style.color = color;
  gl.DrawQuad({Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
               Vec3{r.x + r.width, r.y, 0}},
              style);
}

// One line of text centred on `centre` (pixels, origin bottom left).
void Label(GlRenderer& gl, const std::string& text, Vec2 centre, int pixelSize, bool bold, const Color& color) {
  const GlTexture* texture = gl.Texts().Get(text, std::max(pixelSize, 6), bold);
  if (!texture) return;
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // Whole-pixel corners keep the glyphs sharp: a 15 pixel wide text centred on x = 100 would start
  // at 92.5 and is moved to 93.
  const Vec3 p{std::round(centre.x - w / 2), std::round(centre.y - h / 2), 0};
  QuadStyle style;
  style.texture = texture;
  style.color = color;
  gl.DrawQuad({p, p + Vec3{0, h, 0}, p + Vec3{w, h, 0}, p + Vec3{w, 0, 0}}, style);
}

// The strip's height in pixels, at most the screen's; 0 for none.
float StripHeight(const IMediation& mediation, Vec2 screenSize) {
  const float height = std::clamp(mediation.BannerBackgroundHeight(), 0.0f, std::max(screenSize.y, 0.0f));
  // std::clamp lets a NaN through, since its comparisons are all false; it becomes 0 here, which
  // means no strip.
  return std::isfinite(height) ? height : 0;
}

}  // namespace

int AdOverlayOpaqueRows(const IMediation& mediation, Vec2 screenSize) {
  // Every row wholly inside the strip, which spans the screen from side to side in opaque fills.
  return static_cast<int>(std::floor(StripHeight(mediation, screenSize)));
}

void DrawAdOverlays(GlRenderer& gl, const IMediation& mediation, Vec2 screenSize) {
  const float height = StripHeight(mediation, screenSize);
  if (!mediation.IsBannerShown() && std::isfinite(height) && height > 0) {
    // The banner's place, kept before it comes: an empty slot.
    Fill(gl, {0, 0, screenSize.x, height}, Color{0.06f, 0.07f, 0.09f, 1});
  }
  if (mediation.IsBannerShown()) {
    if (std::isfinite(height) && height > 0) {
      Fill(gl, {0, 0, screenSize.x, height}, Color{0.13f, 0.15f, 0.2f, 1});
      Fill(gl, {0, height - 2, screenSize.x, 2}, Color{0.95f, 0.75f, 0.2f, 1});
      // The badge shrinks with low strips: a height of 100 gives 24 pixels (the cap), a height of
      // 60 gives 18. It is 1.5 times as wide as it is high, so its label is centred at 0.75 of the
      // badge size from its left edge.
      const float badge = std::min(24.0f, height * 0.3f);
      Fill(gl, {6, height - 6 - badge, badge * 1.5f, badge}, Color{0.95f, 0.75f, 0.2f, 1});
      Label(gl, "Ad", {6 + badge * 0.75f, height - 6 - badge * 0.5f}, static_cast<int>(badge * 0.7f), true,
            Color{0.13f, 0.15f, 0.2f, 1});
      // Bounded by the width as well, so that the text also shrinks on a narrow screen.
      const int size = static_cast<int>(std::min(height * 0.25f, screenSize.x * 0.06f));
      Label(gl, "Simulated banner ad", {screenSize.x / 2, height * 0.5f}, size, true, Color{1, 1, 1, 1});
    }
  }
  const ShowingAd* ad = mediation.CurrentAd();
  if (!ad) return;
  // Slightly transparent, so the scene and the banner shimmer through; these rows therefore do not
  // count as opaque.
  Fill(gl, {0, 0, screenSize.x, screenSize.y}, Color{0.04f, 0.05f, 0.08f, 0.94f});
  const bool rewarded = ad->kind == AdKind::Rewarded;
  const Vec2 middle{screenSize.x / 2, screenSize.y / 2};
  const int big = static_cast<int>(screenSize.x * 0.08f);
  Label(gl, rewarded ? "Rewarded video" : "Interstitial ad", middle + Vec2{0, big * 1.5f}, big, true,
        rewarded ? Color{0.4f, 0.9f, 0.45f, 1} : Color{0.95f, 0.75f, 0.2f, 1});
  Label(gl, "Simulated network - " + (ad->placement.empty() ? std::string("no placement") : ad->placement), middle,
        big / 2, false, Color{0.85f, 0.87f, 0.9f, 1});
  // Rounded up, so 0 appears only once the time has run out: 5 s with 3.2 s elapsed shows 2.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, ad->duration - ad->elapsed)));
  Label(gl, fmt::format("{} s", left), middle - Vec2{0, big * 1.5f}, big, true, Color{1, 1, 1, 1});
  // A duration of 0 shows a full bar instead of dividing by zero.
  const float progress = ad->duration > 0 ? std::clamp(ad->elapsed / ad->duration, 0.0f, 1.0f) : 1.0f;
  Fill(gl, {screenSize.x * 0.15f, middle.y - big * 3.0f, screenSize.x * 0.7f, 10}, Color{0.25f, 0.27f, 0.32f, 1});
  // Drawn after the track and from the same left edge, so the filled part grows to the right over
  // it.
  Fill(gl, {screenSize.x * 0.15f, middle.y - big * 3.0f, screenSize.x * 0.7f * progress, 10}, Color{1, 1, 1, 1});
}

}  // namespace platform
