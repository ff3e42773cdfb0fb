/*
 * Tracks when the user becomes active or inactive and saves the player record around pause and
 * quit. Focus and pause both feed OnPlayerBecomeActive, which does not compare with the previous
 * state, so a repeated report stamps the date and raises the signal again.
 */
#include "framework/publisher/UserTracker.h"

#include "framework/publisher/PlayerRecordLink.h"
#include "framework/save/SaveWriter.h"
#include "platform/core/Time.h"

namespace framework::publisher {

double UserTracker::Now() { return platform::Time::RealtimeSinceStartup(); }

void UserTracker::OnSingletonCreate() {
  // The dates start equal and IsUserActive starts false, so InactivityDuration counts from
  // creation until the first activation.
  _sessionStartDate = _lastActiveDate = _lastInactiveDate = Now();
}

void UserTracker::OnApplicationFocus(bool focused) { OnPlayerBecomeActive(focused); }

void UserTracker::OnApplicationPause(bool paused) {
  OnPlayerBecomeActive(!paused);
  if (paused && _autoSaveWhenAppLoseFocus) Save();
  if (paused) framework::save::SaveWriter::FlushAll();  // an app in the background may be ended
}

void UserTracker::OnSingletonApplicationQuit() {
  if (_autoSaveWhenAppLoseFocus) Save();
  _onPlayerQuitApp.Raise();
  // Flushed after the signal, so that saves queued by its handlers are written too.
  framework::save::SaveWriter::FlushAll();
}

void UserTracker::OnPlayerBecomeActive(bool active) {
  IsUserActive = active;
  if (active) _lastActiveDate = Now();
  else _lastInactiveDate = Now();
  _onUserActivityChange.Raise(active);
}

void UserTracker::Save() { PlayerRecordLink::SaveWithLastTimePlayed(); }

double UserTracker::SessionDuration() const { return Now() - _sessionStartDate; }
double UserTracker::ActivityDuration() const { return IsUserActive ? Now() - _lastActiveDate : 0.0; }
double UserTracker::InactivityDuration() const { return IsUserActive ? 0.0 : Now() - _lastInactiveDate; }

bool UserTracker::AutoSaveWhenAppLoseFocus() {
  const UserTracker* tracker = CurrentInstance();
  return tracker && tracker->_autoSaveWhenAppLoseFocus;
}

}  // namespace framework::publisher
