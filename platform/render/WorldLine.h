#pragma once
// A straight line between two points, drawn as a flat band of `width` facing the camera. The
// points are world positions, or positions in the object's space when `useWorldSpace` is off.
// The line shows while the component is enabled and its object active.

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class WorldLine : public Component {
public:
  std::array<Vec3, 2> positions{Vec3{0, 0, 0}, Vec3{0, 0, 1}};
  float width = 0.05f;
  Color color{1, 1, 1, 1};
  bool useWorldSpace = true;

  // Index 0 or 1; another index is logged and ignored.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const Vec3& start, const Vec3& end) { positions = {start, end}; }
  // A point in world space, whatever `useWorldSpace` says.
  Vec3 WorldPosition(int index) const;

private:
  void OnEnable() override;
  void OnDisable() override;

  friend class RenderWorld;
  uint32_t _renderSlot = UINT32_MAX;  // where RenderWorld lists it
};

}  // namespace platform
