/*
 * Turns game signals into what the player sees during a level and at its end. Initialize connects
 * the channels, then reads the save and writes the labels. After that the handlers either redraw
 * the money or the life bar at once, or only add to counters that reach the screen when the level
 * ends. Winning and losing both fill their summary through SetFinalUI and leave ShowLater to open
 * the screen. Pausing works through the global time scale, so OnDestroy has to undo it as well as
 * cancel a pending screen.
 */
#include "game/presentation/GameUISystem.h"

#include <cstdlib>

#include <fmt/format.h>

#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "game/core/GridEvents.h"
#include "game/core/ISoundService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "game/core/ServiceDI.h"
#include "game/core/WaveEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Invoke.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::presentation {

// Thousands are cut, not rounded: 1999 gives "1K" and 25400 gives "25K". Negative amounts take the
// first branch and print in full.
std::string GameUISystem::FormatMoney(int32_t money) {
  if (money < 1000) return fmt::format("{}", money);
  return fmt::format("{}K", money / 1000);
}

void GameUISystem::OnStart() { Initialize(); }

void GameUISystem::Initialize() {
  _connections.emplace_back(core::LevelEvents::onLevelWin.Subscribe(this, &GameUISystem::OnLevelWin));
  _connections.emplace_back(core::LevelEvents::onLevelDefeat.Subscribe(this, &GameUISystem::OnLevelDefeat));
  _connections.emplace_back(core::LevelEvents::onUpdateMoney.Subscribe(this, &GameUISystem::OnUpdateMoney));
  _connections.emplace_back(core::GridEvents::onCreateNewItem.Subscribe(this, &GameUISystem::OnCreateNewItem));
  _connections.emplace_back(core::WaveEvents::onKillEnemy.Subscribe(this, [this](enemy::EnemyLifeSystem& e) { OnUpdateZombieCount(e); }));
  _connections.emplace_back(core::WaveEvents::onUpdateWave.Subscribe(this, &GameUISystem::OnUpdateWaveCount));
  _connections.emplace_back(core::WaveEvents::onGetTargetWaveCount.Subscribe(this, &GameUISystem::OnSetTargetWaveCount));
  _connections.emplace_back(core::WaveEvents::onGetPrizeFromEnemy.Subscribe(this, &GameUISystem::OnUpdateMoneyPrize));
  _connections.emplace_back(core::PlayerEvents::onSetPlayerLife.Subscribe(this, &GameUISystem::OnSetPlayerLifeUI));
  _connections.emplace_back(core::PlayerEvents::onUpdatePlayerLife.Subscribe(this, &GameUISystem::OnUpdatePlayerLifeUI));
  _subscribed = true;

  // The save must be in place before RefreshMoney below, which would otherwise write 0. Without a
  // save the HUD still runs, showing level 1 and no money.
  _playerSave = core::SaveMaster::PlayerSave();
  _hapticService = core::ServiceDI::get().GetSingle<core::IHapticService>();
  _startMoneyCount = _playerSave ? _playerSave->Money : 0;
  if (platform::Text* level = _levelNumberTxt.Get())
    level->SetText(fmt::format("Level {0}", _playerSave ? _playerSave->GetCurrentLevel(true) : 1));
  RefreshMoney();
  if (platform::Button* pause = _pauseButton.Get()) pause->onClick.AddListener([this] { Pause(); });
  if (platform::Button* resume = _continueButton.Get()) resume->onClick.AddListener([this] { Continue(); });
  if (platform::Button* settings = _settingsButton.Get()) settings->onClick.AddListener([this] { OpenSettings(); });
}

void GameUISystem::OpenSettings() {
  framework::menus::MenuManager* manager = framework::menus::MenuManager::Instance();
  if (framework::menus::Menu* menu = manager ? manager->LoadMenu("MenuSettings") : nullptr) menu->Show();
}

void GameUISystem::OnDestroy() {
  // Killed first, so that a level left during the delay does not open its end screen afterwards.
  _endCall.Kill();
  // A level left while paused (the test screen reloads it) must not leave the next one frozen.
  if (_paused) platform::Time::SetTimeScale(1);
  _paused = false;
  if (!_subscribed) return;
  _connections.clear();
  _subscribed = false;
}

// The signal's amount is ignored and the label is rebuilt from the save, so the save must already
// hold the new amount when this is raised.
void GameUISystem::OnUpdateMoney(int32_t) { RefreshMoney(); }
void GameUISystem::OnCreateNewItem(core::ITEM_TYPE) { RefreshMoney(); }

void GameUISystem::RefreshMoney() {
  platform::Text* text = _currentMoneyTxt.Get();
  if (text) text->SetText(FormatMoney(_playerSave ? _playerSave->Money : 0));
}

void GameUISystem::OnUpdateZombieCount(enemy::EnemyLifeSystem&) { ++_zombieCount; }
void GameUISystem::OnUpdateWaveCount() { ++_waveCount; }
void GameUISystem::OnSetTargetWaveCount(int32_t count) { _targetWaveCount = count; }
void GameUISystem::OnUpdateMoneyPrize(int32_t value) { _moneyPrize += value; }

// Sets how much of the bar one point of damage removes. A life of 50 gives a step of 0.02, so a
// hit of 10 takes 0.2 off the fill.
void GameUISystem::OnSetPlayerLifeUI(float life) {
  // A gunner without life would make the bar's step infinite; keep the default step then.
  if (life > 0) _lifeDecreaseValue = 1 / life;
}

// With that step, a full bar has 0.2 left after four hits of 10, which is below kLowLifeFill, so
// the colour changes. Nothing here changes it back.
void GameUISystem::OnUpdatePlayerLifeUI(float damage) {
  platform::Image* bar = _playerLifeImage.Get();
  if (!bar) return;
  bar->SetFillAmount(bar->FillAmount() - damage * _lifeDecreaseValue);
  if (bar->FillAmount() <= kLowLifeFill) bar->SetColor(_lowLifeColor);
}

void GameUISystem::SetFinalUI(platform::Text* zombieText, platform::Text* waveText, platform::Text* moneyText) const {
  if (zombieText) zombieText->SetText(fmt::format("x{0}", _zombieCount));
  if (waveText) waveText->SetText(fmt::format("Wave {0}/{1}", _waveCount, _targetWaveCount));
  // Widened first because the absolute value of the smallest int32_t does not fit in 32 bits.
  if (moneyText) moneyText->SetText(fmt::format("{0}$", std::llabs(static_cast<long long>(_moneyPrize))));
}

void GameUISystem::Vibrate(core::HapticPreset preset) const {
  if (_hapticService) _hapticService->Vibrate(preset);
}

// Only one end screen can be pending: a second call replaces the first. The menu is resolved when
// the delay ends, and a null one is skipped though the vibration is still requested.
void GameUISystem::ShowLater(float delay, platform::Ref<framework::menus::Menu> menu) {
  _endCall.Kill();
  _endCall = platform::Invoke(*this, delay, [this, menu] {
    Vibrate(core::HapticPreset::SoftImpact);
    if (framework::menus::Menu* m = menu.Get()) m->Show();
  });
}

void GameUISystem::OnLevelWin() {
  if (_playerSave) _playerSave->NeedToResetEquipmentProgress = 1;
  // Adds the final wave and must come before SetFinalUI: after four onUpdateWave signals with a
  // target of 5, the summary reads "Wave 5/5". A defeat leaves the count as it is.
  ++_waveCount;
  SetFinalUI(_zombieCountWinTxt.Get(), _waveCountWinTxt.Get(), _moneyCountWinTxt.Get());
  ShowLater(kVictoryDelay, _menuVictory);
  core::PlaySound("victory");
  Vibrate(core::HapticPreset::Success);
}

void GameUISystem::OnLevelDefeat() {
  if (_playerSave) _playerSave->NeedToResetEquipmentProgress = 0;
  SetFinalUI(_zombieCountDefeatTxt.Get(), _waveCountDefeatTxt.Get(), _moneyCountDefeatTxt.Get());
  ShowLater(kDefeatDelay, _menuDefeat);
  core::PlaySound("defeat");
  Vibrate(core::HapticPreset::Failure);
}

void GameUISystem::Pause() {
  core::PlaySound("button");
  if (platform::SceneObject* menu = _pauseMenu.Get()) menu->SetActive(true);
  platform::Time::SetTimeScale(0);
  _paused = true;
}

void GameUISystem::Continue() {
  platform::Time::SetTimeScale(1);
  _paused = false;
  if (platform::SceneObject* menu = _pauseMenu.Get()) menu->SetActive(false);
}

}  // namespace game::presentation
