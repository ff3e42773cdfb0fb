#pragma once
// Opacity and interaction for a whole subtree. Effective values combine every enabled group from
// the element up to the first one that ignores its parents: alphas multiply; `interactable`
// false disables the buttons below; `blocksRaycasts` false lets rays pass through the graphics
// below (they take none).

#include "platform/core/Component.h"
#include "platform/ui/UiChanges.h"

namespace platform {

class SceneObject;

class AlphaGroup : public Component {
public:
  // Its settings; each setter that changes one bumps UiChanges::ElementCount().
  float Alpha() const { return _alpha; }  // used clamped to 0..1
  void SetAlpha(float alpha) { UiChanges::SetElement(_alpha, alpha); }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { UiChanges::SetElement(_interactable, interactable); }
  bool BlocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { UiChanges::SetElement(_blocksRaycasts, blocks); }
  bool IgnoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { UiChanges::SetElement(_ignoreParentGroups, ignore); }

  float ClampedAlpha() const;

  // Effective values for an object, from the groups on it and above it.
  static float EffectiveAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);

private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace platform
