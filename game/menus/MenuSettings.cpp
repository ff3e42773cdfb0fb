/*
 * Ties each toggle button and its label to one setting by array index. Labels are filled as the
 * screen starts to show, while the buttons are listened to only from the end of showing to the
 * start of hiding. The state itself lives in PlayerSettings: a toggle changes it there, and the
 * labels are then read back.
 */
#include "game/menus/MenuSettings.h"

#include <string>

#include "framework/menus/MenuButton.h"
#include "platform/ui/Text.h"

namespace game::presentation::Menus {

namespace {
// The order must match _toggleButtons and _toggleLabels: index 1 is Music in all three.
constexpr std::array<MenuSettings::Setting, 3> kSettings{MenuSettings::Setting::Sound, MenuSettings::Setting::Music,
                                                         MenuSettings::Setting::Vibration};
}

void MenuSettings::OnCreate() { m_instance.Reset(this); }

std::string MenuSettings::LabelOf(Setting setting) {
  return std::string(framework::app::PlayerSettings::Label(setting)) +
         (framework::app::PlayerSettings::Get(setting) ? ": On" : ": Off");
}

void MenuSettings::Toggle(Setting setting) {
  framework::app::PlayerSettings::Toggle(setting);
  RefreshLabels();
}

void MenuSettings::RefreshLabels() {
  for (size_t i = 0; i < kSettings.size(); ++i)
    if (platform::Text* label = _toggleLabels[i].Get()) label->SetText(LabelOf(kSettings[i]));
}

void MenuSettings::OnShowStart() {
  Menu::OnShowStart();
  RefreshLabels();
}

void MenuSettings::OnShowEnd() {
  Menu::OnShowEnd();
  // Empties every slot first, so a button reference that has since been cleared leaves no listener
  // from an earlier showing.
  Unsubscribe();
  for (size_t i = 0; i < kSettings.size(); ++i)
    if (framework::menus::MenuButton* button = _toggleButtons[i].Get()) {
      const Setting setting = kSettings[i];
      _listeners[i] = button->Clicked.AddListener([this, setting] { Toggle(setting); });
    }
  // Slot 3 follows the toggles' slots 0 to 2.
  if (framework::menus::MenuButton* back = _backButton.Get()) _listeners[3] = back->Clicked.AddListener([this] { Hide(); });
}

void MenuSettings::OnHideStart() {
  Menu::OnHideStart();
  Unsubscribe();
}

void MenuSettings::OnMenuDestroy() { Unsubscribe(); }

void MenuSettings::Unsubscribe() {
  for (platform::ScopedConnection& listener : _listeners) listener.Reset();
}

}  // namespace game::presentation::Menus
