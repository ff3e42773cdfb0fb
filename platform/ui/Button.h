#pragma once
// A clickable element. A click is a press and a release on the same button (the UI event system
// delivers it as PointerClick); it raises onClick when the button is interactable: its own flag
// and every AlphaGroup above it allow interaction. The target graphic (the Graphic on the same
// object unless set) is tinted with normalColor, pressedColor while held, or disabledColor; the
// tint follows the interactable state as soon as it changes, a group's change included.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/RememberedParts.h"
#include "platform/ui/UiChanges.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class AlphaGroup;
class Graphic;

class Button : public Component, public IPointerHandler {
public:
  UiEvent<> onClick;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Its own flag and the groups above it.
  bool IsInteractable() const;

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void ApplyTint();

  bool _interactable = true;
  bool _pressed = false;
  bool _hasTarget = false;
  Ref<Graphic> _target;
  // The tint state last applied: 0 none yet, 1 normal, 2 pressed, 3 disabled.
  int _appliedState = 0;
  // The groups on its object and above, as GetComponent finds them (read every frame).
  RememberedParts<AlphaGroup, 8> _groups;
  // Whether the groups above allow interaction, looked at now; and as last looked at, with the
  // counts it was looked at under.
  bool GroupsAllowNow() const;
  struct GroupsAllow {
    bool valid = false;
    uint64_t elements = 0, watch = 0;  // UiChanges::ElementCount(), SceneObject::WatchedChanges()
    bool allow = true;
  };
  mutable GroupsAllow _groupsAllow;
};

}  // namespace platform
