/*
 * Connects a button's clicks and its enabling to animations, sound, haptics and particles.
 * OnCreate subscribes OnClick to the Button beside it and OnDestroy drops that subscription. The
 * component lookups are made on first use and kept in Refs.
 */
#include "framework/menus/MenuButton.h"

#include "framework/menus/AnimationService.h"
#include "platform/audio/Audio.h"
#include "platform/backends/Backends.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

platform::Button* MenuButton::Button() {
  if (!m_button) m_button.Reset(GetComponent<platform::Button>());
  return m_button.Get();
}

platform::UiRect* MenuButton::UiRect() {
  if (!m_uiRect) m_uiRect.Reset(GetComponent<platform::UiRect>());
  return m_uiRect.Get();
}

bool MenuButton::IsInteractable() const {
  // A const method cannot fill the cached Ref, so it looks the button up afresh until Button() has
  // stored it. Without a button the answer is false.
  const platform::Button* button = m_button ? m_button.Get() : GetComponent<platform::Button>();
  return button && button->Interactable();
}

void MenuButton::SetInteractable(bool interactable) {
  if (platform::Button* button = Button()) button->SetInteractable(interactable);
}

void MenuButton::OnCreate() {
  // The listener holds a plain this, so the connection must not outlive the component; OnDestroy
  // resets it.
  if (platform::Button* button = Button()) _clickListener = button->onClick.AddListener([this] { OnClick(); });
}

void MenuButton::OnDestroy() {
  _clickListener.Reset();
}

void MenuButton::OnEnable() {
  if (_activeAnimation) {
    if (_enableAnimation) {
      platform::Ref<MenuButton> self(this);
      AnimationService::Play(UiRect(), _enableAnimation, [self] {
        // The enable animation may end after this button is gone, hence the Ref.
        if (MenuButton* button = self.Get()) button->PlayActiveAnimation();
      });
    } else {
      PlayActiveAnimation();
    }
  } else if (_enableAnimation) {
    AnimationService::Play(UiRect(), _enableAnimation);
  }
  OnButtonEnable();
}

void MenuButton::OnDisable() { OnButtonDisable(); }

void MenuButton::PlayActiveAnimation() { AnimationService::Play(UiRect(), _activeAnimation); }

void MenuButton::OnClick() {
  if (_clickAnimation) AnimationService::Play(UiRect(), _clickAnimation);
  if (_clickHaptic != static_cast<int>(platform::HapticPreset::None)) platform::Backends::GetHaptics().Play(_clickHaptic);
  // An empty name means no sound.
  if (platform::Engine* engine = GetEngine(); engine && !_clickSound.empty())
    engine->Module<platform::audio::Audio>().Play(_clickSound);
  if (platform::ParticleEffect* particles = _particleSystem.Get()) particles->Play();
  Clicked.Invoke();
}

}  // namespace framework::menus
