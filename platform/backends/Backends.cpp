/*
 * Keeps the process's haptics, analytics and mediation backends, with the haptics mute flag, in
 * one shared set of slots. Getters, setters and the reset all go through that set, which fills
 * itself with recording backends on first use. The reset is registered during static
 * initialisation, so a static reset brings the defaults back without the app's help.
 */
#include "platform/backends/Backends.h"

#include "platform/backends/JsonLinesAnalytics.h"
#include "platform/backends/LogHaptics.h"
#include "platform/backends/RecordingAnalytics.h"
#include "platform/backends/RecordingHaptics.h"
#include "platform/backends/RecordingMediation.h"
#include "platform/backends/SimulatedMediation.h"
#include "platform/core/StaticResets.h"

namespace platform {
namespace {

struct Slots {
  std::unique_ptr<IHaptics> haptics = std::make_unique<RecordingHaptics>();
  std::unique_ptr<IAnalytics> analytics = std::make_unique<RecordingAnalytics>();
  std::unique_ptr<IMediation> mediation = std::make_unique<RecordingMediation>();
  bool hapticsMuted = false;
};

// Overriding one Play hides the base class's other overload; the using-declaration keeps the
// preset version callable.
class SilentHaptics final : public IHaptics {
public:
  using IHaptics::Play;
  void Play(int) override {}
};

// Built on the first call, so the slots are ready even for code that runs during static
// initialisation.
Slots& TheSlots() {
  static Slots slots;
  return slots;
}

const bool s_reset = StaticResets::Register([] { Backends::Reset(); });

}  // namespace

IHaptics& Backends::GetHaptics() {
  // The silent backend stands beside the slot, so muting leaves the installed one in place and
  // unmuting brings it straight back.
  static SilentHaptics silent;
  return TheSlots().hapticsMuted ? static_cast<IHaptics&>(silent) : *TheSlots().haptics;
}

void Backends::SetHapticsMuted(bool muted) { TheSlots().hapticsMuted = muted; }
bool Backends::HapticsMuted() { return TheSlots().hapticsMuted; }
IAnalytics& Backends::GetAnalytics() { return *TheSlots().analytics; }
IMediation& Backends::GetMediation() { return *TheSlots().mediation; }

void Backends::SetHaptics(std::unique_ptr<IHaptics> haptics) {
  TheSlots().haptics = haptics ? std::move(haptics) : std::make_unique<RecordingHaptics>();
}

void Backends::SetAnalytics(std::unique_ptr<IAnalytics> analytics) {
  TheSlots().analytics = analytics ? std::move(analytics) : std::make_unique<RecordingAnalytics>();
}

void Backends::SetMediation(std::unique_ptr<IMediation> mediation) {
  TheSlots().mediation = mediation ? std::move(mediation) : std::make_unique<RecordingMediation>();
}

// Looks at the slot itself, so it finds the recording backend even while haptics are muted.
RecordingHaptics* Backends::RecordedHaptics() { return dynamic_cast<RecordingHaptics*>(TheSlots().haptics.get()); }
RecordingAnalytics* Backends::RecordedAnalytics() {
  return dynamic_cast<RecordingAnalytics*>(TheSlots().analytics.get());
}
RecordingMediation* Backends::RecordedMediation() {
  return dynamic_cast<RecordingMediation*>(TheSlots().mediation.get());
}

void Backends::InstallPlayerBackends() {
  SetHaptics(std::make_unique<LogHaptics>());
  SetAnalytics(std::make_unique<JsonLinesAnalytics>());
  SetMediation(std::make_unique<SimulatedMediation>());
}

// The new defaults are built first, then moved over the old backends, which are destroyed here.
void Backends::Reset() { TheSlots() = Slots{}; }

}  // namespace platform
