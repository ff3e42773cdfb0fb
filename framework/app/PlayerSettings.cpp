/*
 * Stores each player switch as an integer preference and passes it on to the audio groups or the
 * haptics layer; Set writes and then honours one value, while Apply replays the stored ones.
 */
#include "framework/app/PlayerSettings.h"

#include "platform/audio/Audio.h"
#include "platform/backends/Backends.h"
#include "platform/base/Preferences.h"

namespace framework::app {
namespace {

const char* Key(PlayerSettings::Setting setting) {
  switch (setting) {
    case PlayerSettings::Setting::Sound: return "Settings.Sound";
    case PlayerSettings::Setting::Music: return "Settings.Music";
    case PlayerSettings::Setting::Vibration: return "Settings.Vibration";
  }
  return "Settings.Sound";
}

// Without a current engine the audio cases do nothing, though Set has already stored the value; a
// later Apply brings the audio in line. Vibration needs no engine here, and its flag is inverted
// because the backend takes "muted".
void Honour(PlayerSettings::Setting setting, bool on) {
  using platform::audio::AudioGroup;
  switch (setting) {
    case PlayerSettings::Setting::Sound:
      if (platform::Engine::Current()) platform::audio::Audio::Get().SetGroupEnabled(AudioGroup::Effects, on);
      break;
    case PlayerSettings::Setting::Music:
      if (platform::Engine::Current()) platform::audio::Audio::Get().SetGroupEnabled(AudioGroup::Music, on);
      break;
    case PlayerSettings::Setting::Vibration: platform::Backends::SetHapticsMuted(!on); break;
  }
}

}  // namespace

// The default of 1 makes an absent key read as on.
bool PlayerSettings::Get(Setting setting) { return platform::Preferences::GetInt(Key(setting), 1) != 0; }

void PlayerSettings::Set(Setting setting, bool on) {
  platform::Preferences::SetInt(Key(setting), on ? 1 : 0);
  Honour(setting, on);
}

void PlayerSettings::Apply() {
  for (Setting s : {Setting::Sound, Setting::Music, Setting::Vibration}) Honour(s, Get(s));
}

const char* PlayerSettings::Label(Setting setting) {
  switch (setting) {
    case Setting::Sound: return "Sound";
    case Setting::Music: return "Music";
    case Setting::Vibration: return "Vibration";
  }
  return "";
}

}  // namespace framework::app
