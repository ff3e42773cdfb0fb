#pragma once
// Tints the graphics below a button with the button's own colours: the normal colour while it is
// interactable, the disabled one otherwise (only their alpha with alphaOnly). The children are
// updated whenever the interactable state changes, inactive ones included; the graphic on this
// object and the ignored ones are left alone.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Graphic;
}  // namespace platform

namespace framework::upgrades {

class ButtonTintChildren : public platform::Component {
public:
  bool alphaOnly = true;
  std::vector<platform::Ref<platform::Graphic>> ignored;

  platform::Button* Button();
  // Applies the tint now, whatever the last state was.
  void UpdateChildren();

private:
  void OnUpdate() override;

  platform::Ref<platform::Button> _button;
  std::optional<bool> _wasButtonInteractable;
};

}  // namespace framework::upgrades
