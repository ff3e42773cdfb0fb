#pragma once
// The service slots for haptics, analytics and ad mediation. Each slot always holds a backend:
// the recording ones by default and after every static reset (so tests can read what was sent),
// until the app installs the player ones. Fetch a backend at the moment of use: a reference
// kept across a Set or a reset would outlive the backend it names.

#include <memory>

#include "platform/backends/Analytics.h"
#include "platform/backends/Haptics.h"
#include "platform/backends/Mediation.h"

namespace platform {

class RecordingHaptics;
class RecordingAnalytics;
class RecordingMediation;

class Backends {
public:
  // While haptics are muted (the player turned vibration off) this is a backend that plays nothing.
  static IHaptics& GetHaptics();
  static IAnalytics& GetAnalytics();
  static IMediation& GetMediation();

  // A null backend puts a recording one back.
  static void SetHaptics(std::unique_ptr<IHaptics> haptics);
  static void SetAnalytics(std::unique_ptr<IAnalytics> analytics);
  static void SetMediation(std::unique_ptr<IMediation> mediation);

  // The installed backend when it is the recording one, else null.
  static RecordingHaptics* RecordedHaptics();
  static RecordingAnalytics* RecordedAnalytics();
  static RecordingMediation* RecordedMediation();

  // The desktop player's backends: haptics to the debug log, analytics to analytics.jsonl, and
  // a simulated ad network with default settings.
  static void InstallPlayerBackends();

  // The player's vibration setting: muted haptics play nothing, whoever asks.
  static void SetHapticsMuted(bool muted);
  static bool HapticsMuted();

  // Recording backends in every slot, haptics not muted.
  static void Reset();
};

}  // namespace platform
