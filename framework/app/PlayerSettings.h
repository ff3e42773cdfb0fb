#pragma once
// The player's settings: sound effects, music and vibration, each on or off, kept in the
// preferences ("Settings.Sound", "Settings.Music", "Settings.Vibration"; on when absent) and
// honoured at once: a change mutes or unmutes the current engine's audio group and the haptics
// layer as it is made. Apply does the same for the stored values (at start-up).

namespace framework::app {

class PlayerSettings {
public:
  enum class Setting { Sound, Music, Vibration };

  static bool Get(Setting setting);
  static void Set(Setting setting, bool on);
  static void Toggle(Setting setting) { Set(setting, !Get(setting)); }
  static void Apply();
  // "Sound", "Music", "Vibration".
  static const char* Label(Setting setting);
};

}  // namespace framework::app
