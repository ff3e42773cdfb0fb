/*
 * Holds the gunner's three equipment levels and the stats they select, and raises them when a
 * better item is let go on him. Initialize takes the levels from the player record, or level 1,
 * and turns each into a stat through its table. After that the trigger observer's stay event
 * drives the changes: OnItemInteraction filters the item, TryUpdate applies it, shows the gain and
 * lets the item leave, and UpdateStats writes the new level to the record and saves. A missing
 * config or record is logged, and play goes on with defaults.
 */
#include "game/core/PlayerStats.h"

#include <fmt/format.h>

#include <cmath>

#include "game/core/ISoundService.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/physics/Collider.h"
#include "platform/base/Format.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace game::core {

namespace {

platform::Ref<PlayerStats>& CurrentInstance() {
  static platform::Ref<PlayerStats> instance;
  // Registered on the first call, so no instance can be set without its reset being in place.
  [[maybe_unused]] static const bool registered =
      platform::StaticResets::Register([] { CurrentInstance().Reset(); });
  return instance;
}

std::shared_ptr<PlayerSave> SharedPlayerSave() {
  SaveMaster* master = SaveMaster::Instance();
  if (!master) return nullptr;
  auto owner = std::static_pointer_cast<SaveMaster>(master->shared_from_this());
  // Aliasing constructor: the pointer addresses the record but shares ownership of SaveMaster,
  // which therefore outlives any PlayerStats still holding it.
  return std::shared_ptr<PlayerSave>(owner, &owner->playerSave);
}

const std::vector<float> kNoTable;

}  // namespace

PlayerStats* PlayerStats::Instance() { return CurrentInstance().Get(); }

void PlayerStats::SetLevelUpParticles(platform::ParticleEffect* particles) { _levelUpParticles.Reset(particles); }

void PlayerStats::SetStatChangeText(platform::WorldText* text) {
  _statChangeText.Reset(text);
  if (!text) return;
  // The rest position is taken once, here, because ShowStatChange moves the text and needs a fixed
  // point to return to.
  _statTextRest = text->transform().LocalPosition();
  text->sceneObject().SetActive(false);
}

// Returns an empty string when the stat did not improve, which ShowStatChange takes as nothing to
// show.
std::string PlayerStats::StatChangeLabel(ITEM_TYPE type, float before, float after) {
  switch (type) {
    case ITEM_TYPE::AMMO:
      if (after <= before) return {};
      // Rounded to two decimals: 1.0 to 1.256 is shown as a gain of 0.26.
      return platform::Format::Composite("+{0} damage", std::round((after - before) * 100) / 100);
    case ITEM_TYPE::MAGAZINE: {
      const int more = static_cast<int>(after) - static_cast<int>(before);
      return more > 0 ? platform::Format::Composite("+{0} bullets", more) : std::string();
    }
    case ITEM_TYPE::WEAPON: {
      // Seconds between shots: fewer is faster; the change is the gain in shots per second.
      if (after <= 0 || before <= 0 || after >= before) return {};
      // Going from 0.5 to 0.4 seconds gives 0.5 / 0.4 - 1 = 0.25, so 25%. A gain that rounds to 0%
      // yields no label.
      const int percent = static_cast<int>(std::lround((before / after - 1) * 100));
      return percent > 0 ? platform::Format::Composite("+{0}% fire rate", percent) : std::string();
    }
  }
  return {};
}

float PlayerStats::StatOf(ITEM_TYPE type) const {
  switch (type) {
    // Despite its name, _reloadTime holds the magazine's stat, which StatChangeLabel counts in
    // bullets.
    case ITEM_TYPE::MAGAZINE: return _reloadTime;
    case ITEM_TYPE::AMMO: return _damageValue;
    case ITEM_TYPE::WEAPON: return _rateTime;
  }
  return 0;
}

void PlayerStats::ShowStatChange(const std::string& label) {
  platform::WorldText* text = _statChangeText.Get();
  if (!text || label.empty()) return;
  platform::Transform& t = text->transform();
  // Ends a label still in flight, found by the target set below; otherwise its completion would
  // hide the new text early. Position and scale are then set afresh, as the old tween may have
  // stopped midway.
  platform::tween::KillTweensOf(&text->sceneObject());
  text->SetText(label);
  text->sceneObject().SetActive(true);
  t.SetLocalPosition(_statTextRest);
  t.SetLocalScale(platform::Vec3(0));
  platform::SceneObject* object = &text->sceneObject();
  platform::tween::NewSequence()
      .Append(platform::tween::Scale(t, 1.0f, 0.2f).SetEase(platform::Ease::OutBack))
      .Join(platform::tween::LocalMoveY(t, _statTextRest.y + 0.6f, kStatTextShowTime))
      .Insert(kStatTextShowTime - 0.2f, platform::tween::Scale(t, 0.0f, 0.2f).SetEase(platform::Ease::InBack))
      .OnComplete([object] { object->SetActive(false); })
      .SetTarget(object);
}

float PlayerStats::timeToReload() const { return _playerStatsConfig ? _playerStatsConfig->timeToReload : 2.0f; }

void PlayerStats::OnCreate() {
  // The first one created stays the shared instance; a later one still initialises itself but does
  // not replace it.
  if (!CurrentInstance().Get()) CurrentInstance().Reset(this);
  Initialize();
}

void PlayerStats::OnDestroy() {
  // The handler captures this, so the subscription must end before the object does.
  _staySubscription.Reset();
}

// Returns a reference to a shared empty table when no config is set, so callers need no null check
// of their own.
const std::vector<float>& PlayerStats::Table(std::vector<float> PlayerStatsConfig::*table) const {
  return _playerStatsConfig ? (*_playerStatsConfig).*table : kNoTable;
}

void PlayerStats::Initialize() {
  if (ITriggerObserver* observer = _triggerObserver.Get())
    _staySubscription =
        observer->TriggerStayEvent().Subscribe([this](platform::Collider& other) { OnItemInteraction(other); });
  else
    platform::Log::Warning("PlayerStats: no trigger observer is set; items cannot be equipped");
  if (!_playerStatsConfig) platform::Log::Error("PlayerStats: the stat tables are not set; the stats keep their defaults");

  _playerSave = SharedPlayerSave();
  if (!_playerSave) platform::Log::Error("PlayerStats: SaveMaster is missing; the gunner starts with level-1 equipment");
  // A missing record forces reset to true, and this is what keeps the three lines below from
  // dereferencing a null _playerSave.
  const bool reset = !_playerSave || _playerSave->NeedToResetEquipmentProgress == 1;
  _magazineCurrentLevel = reset ? 1 : _playerSave->MagazineLevel;
  _weaponCurrentLevel = reset ? 1 : _playerSave->GunLevel;
  _ammoCurrentLevel = reset ? 1 : _playerSave->AmmoLevel;
  StartValue(_reloadTime, "reloadTimeLevels", &PlayerStatsConfig::reloadTimeLevels, _magazineCurrentLevel);
  StartValue(_rateTime, "rateTimeLevels", &PlayerStatsConfig::rateTimeLevels, _weaponCurrentLevel);
  StartValue(_damageValue, "damageValueLevels", &PlayerStatsConfig::damageValueLevels, _ammoCurrentLevel);
}

void PlayerStats::StartValue(float& stat, const char* field, std::vector<float> PlayerStatsConfig::*member,
                             int32_t level) {
  const std::vector<float>& table = Table(member);
  // The usual case, including an empty table, where UpdateValue keeps the default. Only a level
  // beyond a filled table goes on: level 7 with 5 entries takes the fifth value and reports it.
  if (!_playerStatsConfig || table.empty() || level <= static_cast<int64_t>(table.size())) {
    UpdateValue(stat, table, level);
    return;
  }
  // A record from a longer table (or a table cut short since): the gunner keeps the best value
  // the table has rather than the bare default, which would leave him firing blanks.
  stat = table.back();
  platform::SettingsAssets::ReportProblem(
      "PlayerStatsConfig", fmt::format("{} has {} levels, fewer than the gunner's level {}; using level {}'s value",
                                       field, table.size(), level, table.size()));
}

void PlayerStats::OnItemInteraction(platform::Collider& collider) {
  IEquipmentItem* item = collider.sceneObject().GetComponent<IEquipmentItem>();
  if (!item) return;
  // Slots start at level 1, so a level-1 item has nothing to offer and is turned away before the
  // slot is looked at.
  if (item->EquipmentLevel() <= 1) return;
  if (!CheckPossibilityToUpdate(item->EquipmentType(), *item)) return;
  TryUpdate(*item);
}

bool PlayerStats::CheckPossibilityToUpdate(ITEM_TYPE type, const IEquipmentItem& item) const {
  switch (type) {
    case ITEM_TYPE::MAGAZINE: return item.EquipmentLevel() > _magazineCurrentLevel;
    case ITEM_TYPE::AMMO: return item.EquipmentLevel() > _ammoCurrentLevel;
    case ITEM_TYPE::WEAPON: return item.EquipmentLevel() > _weaponCurrentLevel;
  }
  platform::Log::Info("Type not found");
  return false;
}

void PlayerStats::TryUpdate(IEquipmentItem& item) {
  // IEquipmentItem is not a Component, so this casts across to the item's other base. An item
  // already waiting to be destroyed is skipped, which keeps a repeated stay event from equipping
  // it twice.
  const auto* component = dynamic_cast<const platform::Component*>(&item);
  if (component && (component->IsDestroyPending() || component->sceneObject().IsDestroyPending())) return;
  const ITEM_TYPE type = item.EquipmentType();
  // Read before UpdateStats overwrites the stat, as the label needs both values.
  const float before = StatOf(type);
  UpdateStats(type, item);
  PlaySound("equip");
  ShowStatChange(StatChangeLabel(type, before, StatOf(type)));
  if (platform::ParticleEffect* particles = _levelUpParticles.Get()) particles->Play();
  // Comes last, so whoever hears the item's announcement finds the new stat and saved level
  // already in place.
  item.InteractWithPlayer();
}

void PlayerStats::UpdateStats(ITEM_TYPE type, const IEquipmentItem& item) {
  const int32_t level = item.EquipmentLevel();
  switch (type) {
    case ITEM_TYPE::MAGAZINE:
      UpdateLevel(_magazineCurrentLevel, level);
      // Uses the slot's level after UpdateLevel, so the stat, the slot and the record agree on one
      // level.
      UpdateValue(_reloadTime, Table(&PlayerStatsConfig::reloadTimeLevels), _magazineCurrentLevel);
      if (_playerSave) _playerSave->MagazineLevel = _magazineCurrentLevel;
      SaveEquipment();
      return;
    case ITEM_TYPE::AMMO:
      UpdateLevel(_ammoCurrentLevel, level);
      UpdateValue(_damageValue, Table(&PlayerStatsConfig::damageValueLevels), _ammoCurrentLevel);
      if (_playerSave) _playerSave->AmmoLevel = _ammoCurrentLevel;
      SaveEquipment();
      return;
    case ITEM_TYPE::WEAPON:
      UpdateLevel(_weaponCurrentLevel, level);
      UpdateValue(_rateTime, Table(&PlayerStatsConfig::rateTimeLevels), _weaponCurrentLevel);
      if (_playerSave) _playerSave->GunLevel = _weaponCurrentLevel;
      SaveEquipment();
      return;
  }
  platform::Log::Info("Type not found");
}

// An equip is saved at once: the next save (a kill, a wave) may never come before the app is
// closed.
void PlayerStats::SaveEquipment() {
  if (_playerSave) _playerSave->Save();
}

// A slot only ever rises: an equal or lower item level leaves it as it is.
void PlayerStats::UpdateLevel(int32_t& slotLevel, int32_t itemLevel) {
  if (itemLevel > slotLevel) slotLevel = itemLevel;
}

void PlayerStats::UpdateValue(float& stat, const std::vector<float>& table, int32_t level) {
  // Levels count from 1 and the table from 0: with 5 entries, level 5 reads index 4, while levels
  // 0 and 6 leave the stat unchanged. Widening first keeps the subtraction from overflowing at
  // INT32_MIN.
  const int64_t index = static_cast<int64_t>(level) - 1;
  if (index >= 0 && index < static_cast<int64_t>(table.size())) stat = table[static_cast<size_t>(index)];
}

}  // namespace game::core
