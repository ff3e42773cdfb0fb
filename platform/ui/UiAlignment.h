#pragma once
// The nine ways to place content inside a rectangle (texts, layout children).

#include "platform/core/MathTypes.h"

namespace platform {

enum class UiAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

namespace ui {
// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(UiAlignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (measured downward, as layout and text run top to bottom).
inline float VerticalFraction(UiAlignment a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
}  // namespace ui

}  // namespace platform
