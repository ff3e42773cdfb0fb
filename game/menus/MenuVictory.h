#pragma once
// The victory screen: its button starts the level reload chain. It does not hide itself: the
// reload's screen transition hides every menu once it has covered the screen.
//
// It may also offer a rewarded video for a money bonus (_rewardedButton, optional). The button
// follows the ad network's availability by itself; a view watched to its end pays the bonus into
// the player record once (saved, onUpdateMoney raised) and hides the offer until the screen is
// shown again. A view cut short or not shown pays nothing and the offer stays.

#include <cstdint>
#include <string>

#include "framework/menus/MenuManager.h"
#include "platform/base/Signal.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
}

namespace framework::publisher {
class RewardedVideoButton;
}

namespace game::presentation::Menus {

// Designer data of the victory screen's rewarded video (settings asset "VictoryReward").
struct VictoryRewardSettings {
  // Money paid for a watched video.
  int32_t rewardedBonus = 50;
  // The ad network's placement name for the video.
  std::string rewardedPlacement = "VictoryBonus";

  template <class V>
  void VisitFields(V& v) {
    v("rewardedBonus", rewardedBonus);
    v("rewardedPlacement", rewardedPlacement);
  }
  template <class C>
  void CheckFields(C& c) {
    c("rewardedBonus", rewardedBonus, int32_t{0}, int32_t{1000000});
  }
};

class MenuVictory : public framework::menus::Menu {
public:
  static MenuVictory* Instance() { return framework::menus::MenuInstance<MenuVictory>(m_instance); }

  platform::Ref<platform::Button> _button;
  platform::Ref<framework::publisher::RewardedVideoButton> _rewardedButton;
  int32_t _rewardedBonus = 50;

  void End();
  void Restart();
  // Pays the bonus for a watched video, once per showing of the screen.
  void OnRewardedVideoWatched();
  bool RewardedBonusPaid() const { return _bonusPaid; }

protected:
  void OnShowStart() override;
  void OnShowEnd() override;
  void OnMenuDestroy() override;

private:
  static inline platform::Ref<MenuVictory> m_instance;
  bool _bonusPaid = false;
  platform::ScopedConnection _rewardedListener;
  platform::Ref<framework::publisher::RewardedVideoButton> _listenedButton;
};

}  // namespace game::presentation::Menus
