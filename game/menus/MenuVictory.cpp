/*
 * Serves two separate buttons: one reloads the level, the other pays a bonus for a watched video.
 * OnShowStart renews the offer and OnRewardedVideoWatched pays and withdraws it, with _bonusPaid
 * shared between them. The video listener is kept across showings until OnMenuDestroy, while the
 * reload button's is added at the end of each showing and removed on a press.
 */
#include "game/menus/MenuVictory.h"

#include <string>

#include "framework/publisher/RewardedVideoButton.h"
#include "game/core/ISoundService.h"
#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "game/flow/ReloadChains.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace game::presentation::Menus {

void MenuVictory::OnShowStart() {
  Menu::OnShowStart();
  if (platform::Button* button = _button.Get()) button->SetInteractable(true);

  // A new victory: the offer is back, and listened to once whatever the number of showings.
  _bonusPaid = false;
  framework::publisher::RewardedVideoButton* rewarded = _rewardedButton.Get();
  if (!rewarded) return;
  if (_listenedButton.Get() != rewarded) {
    // The callback holds a reference it checks instead of a bare this, so a video that ends after
    // the menu is gone does nothing.
    platform::Ref<MenuVictory> self(this);
    _rewardedListener = rewarded->OnRvSuccess.Subscribe([self] {
      if (MenuVictory* menu = self.Get()) menu->OnRewardedVideoWatched();
    });
    _listenedButton.Reset(rewarded);
  }
  rewarded->sceneObject().SetActive(true);
}

void MenuVictory::OnShowEnd() {
  Menu::OnShowEnd();
  if (platform::Button* button = _button.Get()) button->onClick.AddListener([this] { End(); });
}

void MenuVictory::OnMenuDestroy() {
  _rewardedListener.Reset();
  _listenedButton.Reset(nullptr);
}

void MenuVictory::OnRewardedVideoWatched() {
  if (_bonusPaid) return;
  // Set before the event is raised, so a repeated success signal stops at the check above.
  _bonusPaid = true;
  if (core::PlayerSave* save = core::SaveMaster::PlayerSave()) {
    save->AddMoney(_rewardedBonus);
    save->Save();
    platform::Log::Infof("[Victory] Rewarded video watched: +{}", _rewardedBonus);
    // Raised after the record has changed, because CurrencyCounterLink ignores the amount passed
    // and reads the total from the record.
    core::LevelEvents::onUpdateMoney.Raise(_rewardedBonus);
  } else {
    platform::Log::Error("[Victory] No player record: the rewarded video's bonus is not paid");
  }
  // One bonus per victory: the offer goes for the rest of this screen.
  if (auto* rewarded = _rewardedButton.Get()) rewarded->sceneObject().SetActive(false);
}

void MenuVictory::End() {
  // Removed first, so a second press cannot start another reload.
  if (platform::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
  core::PlaySound("button");
  Restart();
}

void MenuVictory::Restart() { flow::StartLevelReload(); }

}  // namespace game::presentation::Menus
