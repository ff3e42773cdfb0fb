#pragma once
// The gunner's equipment: the levels of his three slots and the numbers they give (bullets per
// magazine, seconds between shots, damage per bullet), read by the shooting and bullet systems.
// Equipping happens here too: an item let go inside the gunner's trigger volume is taken when
// its level is above 1 and above its slot's level; the slot, its stat and the player record
// follow, and the item leaves the board.
//
// Designer-set before the component is created (in the template builder): the stat tables, the
// trigger observer of the drop zone and the level-up effect. A level with no entry in its table
// changes the slot level (and the record) but keeps the previous stat.
// An equip sounds "equip" and shows what it changed ("+1 damage", "+2 bullets", "+20% fire rate")
// on the stat text above the gunner, which pops in, rises and goes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IEquipmentItem.h"
#include "game/core/ITriggerObserver.h"
#include "game/core/ItemType.h"
#include "game/core/PlayerStatsConfig.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
class ParticleEffect;
class WorldText;
}  // namespace platform

namespace game::core {

class PlayerSave;

class PlayerStats : public platform::Component {
public:
  // The current gunner's stats; null when there is none.
  static PlayerStats* Instance();

  void SetPlayerStatsConfig(std::shared_ptr<PlayerStatsConfig> config) { _playerStatsConfig = std::move(config); }
  void SetTriggerObserver(ITriggerObserver* observer) { _triggerObserver.Reset(observer); }
  void SetLevelUpParticles(platform::ParticleEffect* particles);
  // A world text child of the gunner, kept inactive until an equip shows its change.
  void SetStatChangeText(platform::WorldText* text);
  // What an equip of `type` changed, from the stat before to the stat after; empty when nothing.
  static std::string StatChangeLabel(ITEM_TYPE type, float before, float after);
  static constexpr float kStatTextShowTime = 1.4f;
  const std::shared_ptr<PlayerStatsConfig>& playerStatsConfig() const { return _playerStatsConfig; }

  // Bullets per magazine (the shooting system truncates it).
  float reloadTime() const { return _reloadTime; }
  // Seconds between two shots.
  float rateTime() const { return _rateTime; }
  // Damage of one bullet.
  float damageValue() const { return _damageValue; }
  // Seconds of a reload, from the tables (2 without them).
  float timeToReload() const;
  int32_t magazineCurrentLevel() const { return _magazineCurrentLevel; }
  int32_t weaponCurrentLevel() const { return _weaponCurrentLevel; }
  int32_t ammoCurrentLevel() const { return _ammoCurrentLevel; }
  // The player record taken at initialise; null when SaveMaster is missing.
  PlayerSave* playerSave() const { return _playerSave.get(); }

private:
  void OnCreate() override;
  void OnDestroy() override;

  void Initialize();
  void OnItemInteraction(platform::Collider& collider);
  bool CheckPossibilityToUpdate(ITEM_TYPE type, const IEquipmentItem& item) const;
  void TryUpdate(IEquipmentItem& item);
  void UpdateStats(ITEM_TYPE type, const IEquipmentItem& item);
  void ShowStatChange(const std::string& label);
  float StatOf(ITEM_TYPE type) const;
  void SaveEquipment();
  static void UpdateLevel(int32_t& slotLevel, int32_t itemLevel);
  static void UpdateValue(float& stat, const std::vector<float>& table, int32_t level);
  const std::vector<float>& Table(std::vector<float> PlayerStatsConfig::*table) const;
  // A stat at the start of a level: the table's entry for `level`, its last one past its end.
  void StartValue(float& stat, const char* field, std::vector<float> PlayerStatsConfig::*table, int32_t level);

  std::shared_ptr<PlayerStatsConfig> _playerStatsConfig;
  platform::Ref<ITriggerObserver> _triggerObserver;
  platform::Ref<platform::ParticleEffect> _levelUpParticles;
  platform::Ref<platform::WorldText> _statChangeText;
  platform::Vec3 _statTextRest{};

  float _reloadTime = 2;
  float _rateTime = 0.5f;
  float _damageValue = 1;
  int32_t _magazineCurrentLevel = 1;
  int32_t _weaponCurrentLevel = 1;
  int32_t _ammoCurrentLevel = 1;
  // Shares the ownership of SaveMaster, which holds the record.
  std::shared_ptr<PlayerSave> _playerSave;
  platform::ScopedConnection _staySubscription;
};

}  // namespace game::core
