#pragma once
// The head-up display of a level: the level number, the money and the gunner's life bar, with
// a pause button. In the background it counts the waves reached, the zombies killed and the
// money earned in this level; when the level ends it writes those totals into the victory or
// defeat summary, vibrates, and opens the victory (2 s later) or defeat (1 s later) screen. It
// also decides whether the gunner's equipment is reset for the next level.
//
// It is part of each level's content: it counts from its initial values from the frame it first
// runs, writes its level label once, and removes every handler it added when it is destroyed.
// The end-of-level delays run on the tween clock, which follows the game's time scale.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "game/core/IHapticService.h"
#include "game/core/ItemType.h"
#include "platform/tween/Invoke.h"

namespace platform {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace platform
namespace framework::menus {
class Menu;
}
namespace game::core {
class IHapticService;
class PlayerSave;
}  // namespace game::core
namespace game::enemy {
class EnemyLifeSystem;
}

namespace game::presentation {

class GameUISystem : public platform::Component {
public:
  // Designer-set.
  platform::Ref<framework::menus::Menu> _menuVictory;
  platform::Ref<framework::menus::Menu> _menuDefeat;
  platform::Ref<platform::Text> _levelNumberTxt;
  platform::Ref<platform::Text> _currentMoneyTxt;
  platform::Ref<platform::Image> _playerLifeImage;
  platform::Color _lowLifeColor{0.9f, 0.2f, 0.15f, 1};
  platform::Ref<platform::SceneObject> _pauseMenu;
  platform::Ref<platform::Button> _pauseButton;
  platform::Ref<platform::Button> _continueButton;
  // Opens the settings screen ("MenuSettings") over the pause menu.
  platform::Ref<platform::Button> _settingsButton;
  platform::Ref<platform::Text> _waveCountWinTxt;
  platform::Ref<platform::Text> _zombieCountWinTxt;
  platform::Ref<platform::Text> _moneyCountWinTxt;
  platform::Ref<platform::Text> _waveCountDefeatTxt;
  platform::Ref<platform::Text> _zombieCountDefeatTxt;
  platform::Ref<platform::Text> _moneyCountDefeatTxt;

  static constexpr float kLowLifeFill = 0.3f;
  static constexpr float kVictoryDelay = 2;
  static constexpr float kDefeatDelay = 1;

  // "999", "1K", "25K".
  static std::string FormatMoney(int32_t money);

  int32_t waveCount() const { return _waveCount; }
  int32_t targetWaveCount() const { return _targetWaveCount; }
  int32_t zombieCount() const { return _zombieCount; }
  int32_t moneyPrize() const { return _moneyPrize; }
  int32_t startMoneyCount() const { return _startMoneyCount; }

private:
  void OnStart() override;
  void OnDestroy() override;

  void Initialize();
  void OnLevelWin();
  void OnLevelDefeat();
  void OnUpdateMoney(int32_t);
  void OnCreateNewItem(core::ITEM_TYPE);
  void RefreshMoney();
  void OnUpdateZombieCount(enemy::EnemyLifeSystem&);
  void OnUpdateWaveCount();
  void OnSetTargetWaveCount(int32_t count);
  void OnUpdateMoneyPrize(int32_t value);
  void OnSetPlayerLifeUI(float life);
  void OnUpdatePlayerLifeUI(float damage);
  void SetFinalUI(platform::Text* zombieText, platform::Text* waveText, platform::Text* moneyText) const;
  void ShowLater(float delay, platform::Ref<framework::menus::Menu> menu);
  void Vibrate(core::HapticPreset preset) const;
  void Pause();
  void OpenSettings();
  void Continue();

  std::shared_ptr<core::IHapticService> _hapticService;
  core::PlayerSave* _playerSave = nullptr;  // owned by SaveMaster, which outlives every level
  float _lifeDecreaseValue = 0.1f;
  int32_t _waveCount = 0;
  int32_t _targetWaveCount = 0;
  int32_t _zombieCount = 0;
  int32_t _moneyPrize = 1;
  int32_t _startMoneyCount = 1;
  bool _subscribed = false;
  bool _paused = false;  // this HUD set the time scale to 0
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
  platform::Invocation _endCall;
};

}  // namespace game::presentation
