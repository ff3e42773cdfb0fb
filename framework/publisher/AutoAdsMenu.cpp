/*
 * Joins a menu screen to the countdown on its object. Init passes the duration to the countdown,
 * whose show step calls Show; OnShowEnd then starts the count, and the hide step calls Hide at the
 * end.
 */
#include "framework/publisher/AutoAdsMenu.h"

#include "framework/publisher/AutoAdsCountdown.h"
#include "platform/core/StaticResets.h"

namespace framework::publisher {
namespace {

platform::Ref<AutoAdsMenu>& Stored() {
  static platform::Ref<AutoAdsMenu> instance;
  return instance;
}

const bool s_reset = platform::StaticResets::Register([] { Stored().Reset(); });

}  // namespace

AutoAdsMenu* AutoAdsMenu::Instance() { return menus::MenuInstance<AutoAdsMenu>(Stored()); }

void AutoAdsMenu::UseAsCountdownScreen() {
  // The factory looks up the menu only when a countdown is requested, so registering it does not
  // create the screen.
  AutoAdsCountdown::SetFactory([]() -> AutoAdsCountdown* {
    AutoAdsMenu* menu = Instance();
    return menu ? menu->Countdown() : nullptr;
  });
}

AutoAdsCountdown* AutoAdsMenu::Countdown() {
  // The steps are wired once, when the reference is first filled; later calls return the same
  // countdown. A countdown already on the object is preferred to adding a second.
  if (!_countdown) {
    AutoAdsCountdown* countdown = GetComponent<AutoAdsCountdown>();
    if (!countdown) countdown = &sceneObject().AddComponent<AutoAdsCountdown>();
    _countdown.Reset(countdown);
    // The steps hold a reference that is checked at each call instead of a bare this, so they do
    // nothing once it yields null.
    platform::Ref<AutoAdsMenu> self(this);
    countdown->showStep = [self] {
      if (AutoAdsMenu* menu = self.Get()) menu->Show();
    };
    countdown->hideStep = [self] {
      if (AutoAdsMenu* menu = self.Get()) menu->Hide();
    };
  }
  return _countdown.Get();
}

void AutoAdsMenu::OnCreate() {
  Stored().Reset(this);
  Countdown();
}

void AutoAdsMenu::Init(int duration) {
  if (AutoAdsCountdown* countdown = Countdown()) countdown->Init(duration);
}

void AutoAdsMenu::OnShowEnd() {
  if (AutoAdsCountdown* countdown = Countdown()) countdown->OnShowAnimationEnded();
}

void AutoAdsMenu::OnMenuDestroy() {
  if (Stored().Get() == this) Stored().Reset();
}

}  // namespace framework::publisher
