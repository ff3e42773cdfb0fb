/*
 * Runs the ad network on a clock of its own: a per-frame engine module feeds real time into
 * Advance, and availability, elapsed time and completion come from comparing that clock with
 * stored moments. Both public show calls share one private Show, and a shown ad ends in Finish,
 * whether its time ran out, Skip closed it or its length is zero.
 */
#include "platform/backends/SimulatedMediation.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/backends/Backends.h"
#include "platform/base/Log.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

// Advances the installed simulated network with the engine's real time, once per frame.
class SimulatedAdClock final : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::AdClock;
  explicit SimulatedAdClock(Engine& engine) : _engine(engine) {}
  // Does nothing while no engine is current, which is why the backend's calls repeat it instead of
  // relying on the constructor alone.
  static void Ensure() {
    Engine* e = Engine::Current();
    if (e) e->Module<SimulatedAdClock>();
  }
  void OnFrameBegin() override {
    // Every frame: the cast's answer is remembered per backend type.
    if (auto* sim = ComponentCast<SimulatedMediation>(&Backends::GetMediation()))
      sim->Advance(_engine.time().unscaledDeltaTime);
  }

private:
  Engine& _engine;
};

// Frame deltas add up with rounding: a moment reached within this much counts as reached.
constexpr double kEpsilon = 1e-6;

const char* KindName(AdKind kind) { return kind == AdKind::Interstitial ? "Interstitial" : "Rewarded"; }

}  // namespace

// The clock starts at 0, so the load delays serve directly as the first ready moments: 3 and 5
// with the default settings.
SimulatedMediation::SimulatedMediation(SimulatedAdNetworkSettings settings)
    : _settings(settings),
      _interstitialReadyAt(settings.interstitialLoadSeconds),
      _rewardedReadyAt(settings.rewardedLoadSeconds) {
  EnsureClock();
}

void SimulatedMediation::EnsureClock() const { SimulatedAdClock::Ensure(); }

void SimulatedMediation::ShowBanner() {
  EnsureClock();
  _bannerShown = true;
}

void SimulatedMediation::HideBanner() {
  EnsureClock();
  _bannerShown = false;
}

bool SimulatedMediation::IsInterstitialAvailable() const {
  EnsureClock();
  // The tolerance absorbs rounding: with a ready moment of 3, a clock of 2.9999995 already counts.
  return _settings.interstitialEnabled && !_showing && _clock + kEpsilon >= _interstitialReadyAt;
}

bool SimulatedMediation::IsRewardedVideoAvailable() const {
  EnsureClock();
  return _settings.rewardedEnabled && !_showing && _clock + kEpsilon >= _rewardedReadyAt;
}

void SimulatedMediation::ShowInterstitial(std::string_view placement, Completion onComplete) {
  Show(AdKind::Interstitial, placement, std::move(onComplete));
}

void SimulatedMediation::ShowRewardedVideo(std::string_view placement, Completion onComplete) {
  Show(AdKind::Rewarded, placement, std::move(onComplete));
}

void SimulatedMediation::Show(AdKind kind, std::string_view placement, Completion onComplete) {
  // Both checks are false while an ad is showing, so a second request is turned down here and
  // cannot overwrite the running ad's completion.
  const bool available = kind == AdKind::Interstitial ? IsInterstitialAvailable() : IsRewardedVideoAvailable();
  if (!available) {
    Log::Debug(std::string("[Ads] ") + KindName(kind) + " " + std::string(placement) + " not available");
    if (onComplete) onComplete(false);
    return;
  }
  _showing = true;
  _adStartedAt = _clock;
  _ad.kind = kind;
  _ad.placement = placement;
  _ad.duration = kind == AdKind::Interstitial ? _settings.interstitialSeconds : _settings.rewardedSeconds;
  _completion = std::move(onComplete);
  Log::Debug(std::string("[Ads] ") + KindName(kind) + " " + _ad.placement + " shown");
  // An ad without length ends inside this call instead of waiting for a frame. This must come
  // last, because Finish reads the ad and completion stored above.
  if (_ad.duration <= 0) Finish(kind == AdKind::Interstitial || _settings.rewardedWatchedToEnd);
}

const ShowingAd* SimulatedMediation::CurrentAd() const {
  if (!_showing) return nullptr;
  _ad.elapsed = static_cast<float>(_clock - _adStartedAt);
  return &_ad;
}

void SimulatedMediation::Advance(double seconds) {
  if (seconds > 0) _clock += seconds;
  if (_showing && _clock - _adStartedAt + kEpsilon >= _ad.duration)
    Finish(_ad.kind == AdKind::Interstitial || _settings.rewardedWatchedToEnd);
}

bool SimulatedMediation::Skip() {
  if (!_showing) return false;
  Finish(false);
  return true;
}

void SimulatedMediation::Finish(bool completed) {
  _showing = false;
  // The reload delay counts from the ad's end, and only for its own kind: a 3 second interstitial
  // begun at 10 ends at 13 and, with a 3 second load, is ready again at 16.
  if (_ad.kind == AdKind::Interstitial) _interstitialReadyAt = _clock + _settings.interstitialLoadSeconds;
  else _rewardedReadyAt = _clock + _settings.rewardedLoadSeconds;
  Log::Debug(std::string("[Ads] ") + KindName(_ad.kind) + " " + _ad.placement + (completed ? " completed" : " closed"));
  // The completion is moved out and the member cleared before the call, since the callback may
  // show another ad that stores its own completion; clearing afterwards would lose that one.
  Completion done = std::move(_completion);
  _completion = nullptr;
  if (done) done(completed);
}

}  // namespace platform
