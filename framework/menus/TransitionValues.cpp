/*
 * Builds the functions through which a transition moves a panel's alpha, scale and position. Each
 * setter captures its end values and a Ref to its target, so it can outlive the panel and then
 * does nothing.
 */
#include "framework/menus/TransitionValues.h"

#include <algorithm>

#include "framework/menus/Body.h"
#include "platform/core/Ref.h"

namespace framework::menus {

using platform::Ref;
using platform::Vec2;
using platform::Vec3;

// The blend may pass either end when t leaves 0 to 1, and the bounds are ordered first because
// from can be the larger: from 1 to 0 at t = 1.2 gives -0.2, set as 0.
std::function<void(float)> AlphaSetter(Body* body, float from, float to) {
  return [group = Ref<platform::AlphaGroup>(body ? body->AlphaGroup() : nullptr), from, to](float t) {
    if (platform::AlphaGroup* g = group.Get())
      g->SetAlpha(std::clamp(from + (to - from) * t, std::min(from, to), std::max(from, to)));
  };
}

void SetAlpha(Body* body, float alpha) {
  if (platform::AlphaGroup* g = body ? body->AlphaGroup() : nullptr) g->SetAlpha(alpha);
}

std::function<void(float)> ScaleSetter(Body* body, Vec3 from, Vec3 to) {
  return [panel = Ref<Body>(body), from, to](float t) {
    if (Body* b = panel.Get()) b->transform().SetLocalScale(from + (to - from) * t);
  };
}

void SetScale(Body* body, Vec3 scale) {
  if (body) body->transform().SetLocalScale(scale);
}

Vec2 SizeScaled(Body* body, Vec2 units) {
  platform::UiRect* rect = body ? body->UiRect() : nullptr;
  if (!rect) return {0, 0};
  const platform::Rect r = rect->Rect();
  return {units.x * r.width, units.y * r.height};
}

std::function<void(float)> PositionSetter(Body* body, Vec2 from, Vec2 to) {
  // Sizes are read here, once, so a later resize does not shift a running motion. With a 400 x 800
  // panel, units {0, -1} become {0, -800}.
  const Vec2 start = SizeScaled(body, from);
  const Vec2 end = SizeScaled(body, to);
  return [rect = Ref<platform::UiRect>(body ? body->UiRect() : nullptr), start, end](float t) {
    if (platform::UiRect* r = rect.Get()) r->SetAnchoredPosition(start + (end - start) * t);
  };
}

void SetPosition(Body* body, Vec2 units) {
  if (platform::UiRect* rect = body ? body->UiRect() : nullptr) rect->SetAnchoredPosition(SizeScaled(body, units));
}

}  // namespace framework::menus
