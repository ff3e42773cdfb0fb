/*
 * Combines the groups on an object and its ancestors, walking up the parents afresh on each query:
 * alphas multiply, while interaction and raycasts need every enabled group on the way to agree.
 */
#include "platform/ui/AlphaGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Whether every enabled group from `object` up to the first one that ignores its parents has `flag` set.
bool AllGroupsHave(const SceneObject& object, bool (AlphaGroup::*flag)() const) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const AlphaGroup* g = o->GetComponent<AlphaGroup>();
    if (!g || !g->Enabled()) continue;
    if (!(g->*flag)()) return false;
    if (g->IgnoreParentGroups()) break;
  }
  return true;
}

}  // namespace

// std::clamp would let NaN through, so it is caught first and counts as fully transparent.
float AlphaGroup::ClampedAlpha() const { return std::isnan(_alpha) ? 0.0f : std::clamp(_alpha, 0.0f, 1.0f); }

float AlphaGroup::EffectiveAlpha(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const AlphaGroup* g = o->GetComponent<AlphaGroup>();
    if (!g || !g->Enabled()) continue;
    a *= g->ClampedAlpha();
    // Tested after multiplying, so this group's own alpha still counts: 0.5 under 0.5 gives 0.25,
    // or 0.5 if the inner group ignores its parents.
    if (g->IgnoreParentGroups()) break;
  }
  return a;
}

bool AlphaGroup::AllowsInteraction(const SceneObject& object) {
  return AllGroupsHave(object, &AlphaGroup::Interactable);
}

bool AlphaGroup::AllowsRaycasts(const SceneObject& object) {
  return AllGroupsHave(object, &AlphaGroup::BlocksRaycasts);
}

}  // namespace platform
