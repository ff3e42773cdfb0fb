/*
 * Holds a line's two end points and keeps the line listed for drawing while it is enabled; access
 * by index passes one check, which logs a bad index.
 */
#include "platform/render/WorldLine.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
bool ValidIndex(int index, const char* what) {
  if (index == 0 || index == 1) return true;
  Log::Errorf("WorldLine::{}: index {} is not 0 or 1", what, index);
  return false;
}
}  // namespace

void WorldLine::SetPosition(int index, const Vec3& position) {
  if (ValidIndex(index, "SetPosition")) positions[static_cast<size_t>(index)] = position;
}

Vec3 WorldLine::GetPosition(int index) const {
  return ValidIndex(index, "GetPosition") ? positions[static_cast<size_t>(index)] : Vec3{0, 0, 0};
}

Vec3 WorldLine::WorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  // With object-space points a bad index gives the object's own origin, since the zero fallback is
  // transformed too.
  return useWorldSpace ? p : transform().TransformPoint(p);
}

void WorldLine::OnEnable() { RenderWorld::Get().Add(*this); }

void WorldLine::OnDisable() {
  // Find, unlike Get, creates no render world just to leave it.
  if (RenderWorld* world = RenderWorld::Find()) world->Remove(*this);
}

}  // namespace platform
