#include "platform/ui/AlphaGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

float AlphaGroup::ClampedAlpha() const { return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

float AlphaGroup::EffectiveAlpha(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const AlphaGroup* g = o->GetComponent<AlphaGroup>();
    if (!g || !g->Enabled()) continue;
    a *= g->ClampedAlpha();
    if (g->ignoreParentGroups) break;
  }
  return a;
}

bool AlphaGroup::AllowsInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const AlphaGroup* g = o->GetComponent<AlphaGroup>();
    if (!g || !g->Enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool AlphaGroup::AllowsRaycasts(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const AlphaGroup* g = o->GetComponent<AlphaGroup>();
    if (!g || !g->Enabled()) continue;
    if (!g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace platform
