#pragma once
// Opacity and interaction for a whole subtree. Effective values combine every enabled group from
// the element up to the first one that ignores its parents: alphas multiply; `interactable`
// false disables the buttons below; `blocksRaycasts` false lets rays pass through the graphics
// below (they take none).

#include "platform/core/Component.h"

namespace platform {

class SceneObject;

class AlphaGroup : public Component {
public:
  float alpha = 1;  // used clamped to 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float ClampedAlpha() const;

  // Effective values for an object, from the groups on it and above it.
  static float EffectiveAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace platform
