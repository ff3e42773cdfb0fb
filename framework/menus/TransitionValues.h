#pragma once
// The panel values the transitions animate: a setter for each (the blend factor in, the value
// set on the panel if it still exists) and a direct set for SetToFrom / SetToTo.

#include <functional>

#include "platform/core/MathTypes.h"

namespace framework::menus {

class Body;

// Alpha of the panel's alpha group, blended linearly and clamped to the two alphas.
std::function<void(float)> AlphaSetter(Body* body, float from, float to);
void SetAlpha(Body* body, float alpha);
// Local scale of the panel, blended without clamping.
std::function<void(float)> ScaleSetter(Body* body, platform::Vec3 from, platform::Vec3 to);
void SetScale(Body* body, platform::Vec3 scale);
// Anchored position of the panel's rectangle, `from` and `to` in units of its own width and
// height (scaled when the setter is made), blended without clamping.
std::function<void(float)> PositionSetter(Body* body, platform::Vec2 from, platform::Vec2 to);
// Sets the position `units` (in panel widths and heights).
void SetPosition(Body* body, platform::Vec2 units);
// `units` times the size of the panel's rectangle (zero without one).
platform::Vec2 SizeScaled(Body* body, platform::Vec2 units);

}  // namespace framework::menus
