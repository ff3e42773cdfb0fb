/*
 * Records banner and ad requests by name and keeps at most one full-screen ad open until FinishAd
 * ends it. A request is recorded before it is accepted or refused, so refused ones are listed too.
 */
#include "platform/backends/RecordingMediation.h"

#include <utility>

namespace platform {

void RecordingMediation::ShowBanner() {
  _calls.emplace_back("ShowBanner");
  _bannerShown = true;
}

void RecordingMediation::HideBanner() {
  _calls.emplace_back("HideBanner");
  _bannerShown = false;
}

void RecordingMediation::ShowInterstitial(std::string_view placement, Completion onComplete) {
  _calls.push_back("ShowInterstitial:" + std::string(placement));
  Show(AdKind::Interstitial, _interstitialAvailable, placement, std::move(onComplete));
}

void RecordingMediation::ShowRewardedVideo(std::string_view placement, Completion onComplete) {
  _calls.push_back("ShowRewardedVideo:" + std::string(placement));
  Show(AdKind::Rewarded, _rewardedAvailable, placement, std::move(onComplete));
}

void RecordingMediation::Show(AdKind kind, bool available, std::string_view placement, Completion onComplete) {
  if (!available || _showing) {
    if (onComplete) onComplete(false);
    return;
  }
  _showing = true;
  _ad = ShowingAd{kind, std::string(placement), 0, 0};
  _completion = std::move(onComplete);
}

bool RecordingMediation::FinishAd(bool completed) {
  if (!_showing) return false;
  // Clearing the state and moving the callback out before running it lets the callback show
  // another ad, whose completion then stays in place.
  _showing = false;
  Completion done = std::move(_completion);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  _completion = nullptr;
  if (done) done(completed);
  return true;
}

}  // namespace platform
