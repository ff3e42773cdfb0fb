#pragma once
// Sits beside a Button: plays an enable animation and then an active one (typically looping) on
// the button's rectangle when enabled, and on every click, in this order, the click animation, the
// click haptic (none for HapticPreset::None), the particle burst, then Clicked. Animations go
// through the AnimationService, so a click animation replaces a running active one. Kinds of menu
// button extend enabling and disabling through OnButtonEnable and OnButtonDisable.

#include <memory>
#include <string>

#include "framework/menus/AnimationSettings.h"
#include "platform/backends/Haptics.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class Button;
class ParticleEffect;
class UiRect;
}  // namespace platform

namespace framework::menus {

class MenuButton : public platform::Component {
public:
  // Raised on every click.
  platform::UiEvent<> Clicked;

  std::shared_ptr<AnimationSettings> _enableAnimation;
  std::shared_ptr<AnimationSettings> _activeAnimation;
  std::shared_ptr<AnimationSettings> _clickAnimation;
  int _clickHaptic = static_cast<int>(platform::HapticPreset::LightImpact);
  std::string _clickSound = "button";
  platform::Ref<platform::ParticleEffect> _particleSystem;

  bool IsInteractable() const;
  void SetInteractable(bool interactable);
  void PlayActiveAnimation();
  platform::Button* Button();

protected:
  virtual void OnButtonEnable() {}
  virtual void OnButtonDisable() {}

private:
  void OnCreate() override;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() override;
  void OnClick();
  platform::UiRect* UiRect();

  platform::Ref<platform::Button> m_button;
  platform::Ref<platform::UiRect> m_uiRect;
  platform::ScopedConnection _clickListener;
};

}  // namespace framework::menus
