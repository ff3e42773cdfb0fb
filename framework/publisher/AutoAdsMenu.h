#pragma once
// The countdown screen of automatic ads: a managed screen of the menu system carrying the
// countdown (AutoAdsCountdown, on the same object). Init shows the screen with its transition;
// once its show has ended the countdown ticks down and hides the screen at 0.
//
// Instance() is the screen in use, or one the menu manager creates from the registered
// template (the advertising bridge registers its m_autoAdsMenuRef template).

#include "framework/menus/MenuManager.h"
#include "platform/core/Ref.h"

namespace framework::publisher {

class AutoAdsCountdown;

class AutoAdsMenu : public menus::Menu {
public:
  static AutoAdsMenu* Instance();
  // Makes AutoAdsCountdown::Instance() fall back on this screen.
  static void UseAsCountdownScreen();

  void Init(int duration);
  AutoAdsCountdown* Countdown();

protected:
  void OnCreate() override;
  void OnShowEnd() override;
  void OnMenuDestroy() override;

private:
  platform::Ref<AutoAdsCountdown> _countdown;
};

}  // namespace framework::publisher
