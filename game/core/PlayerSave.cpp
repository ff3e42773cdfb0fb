/*
 * Carries out the player record's money, price and level rules and its save and load hooks.
 * Spending and price changes save at once, while ResetData only sets fields. Before a save or load
 * the designer's file location is put in place, and after a load OnAfterLoad pulls counters, money
 * and equipment levels back into range, so the rest of the game can rely on them.
 */
#include "game/core/PlayerSave.h"

#include <string>

#include "platform/base/Log.h"

namespace game::core {

int32_t PlayerSave::SaturatingAdd(int32_t value, int32_t amount) {
  // The sum is taken in 64 bits, where two 32-bit values cannot overflow: INT32_MAX plus 1 is
  // clamped back to INT32_MAX.
  const int64_t sum = int64_t{value} + int64_t{amount};
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void PlayerSave::SpendMoney(int32_t price) {
  // Subtracts directly in 64 bits: passing -price to SaturatingAdd would overflow for a price of
  // INT32_MIN.
  Money = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Money} - int64_t{price}, INT32_MIN, INT32_MAX));
  Save();
}

int32_t PlayerSave::GetPrice(ITEM_TYPE type) const {
  switch (type) {
    case ITEM_TYPE::WEAPON: return Gun;
    case ITEM_TYPE::AMMO: return Ammo;
    case ITEM_TYPE::MAGAZINE: return Magazine;
  }
  return 0;
}

void PlayerSave::UpdatePrice(ITEM_TYPE type, int32_t price) {
  switch (type) {
    case ITEM_TYPE::WEAPON: Gun = SaturatingAdd(Gun, price); break;
    case ITEM_TYPE::AMMO: Ammo = SaturatingAdd(Ammo, price); break;
    case ITEM_TYPE::MAGAZINE: Magazine = SaturatingAdd(Magazine, price); break;
  }
  Save();
}

int32_t PlayerSave::GetEquipLevel(ITEM_TYPE type) const {
  switch (type) {
    case ITEM_TYPE::WEAPON: return GunLevel;
    case ITEM_TYPE::AMMO: return AmmoLevel;
    case ITEM_TYPE::MAGAZINE: return MagazineLevel;
  }
  return 0;
}

// Leaves saveConfig and designerConfig alone as well, so a reset record still belongs to the same
// file.
void PlayerSave::ResetData() {
  SaveData::ResetData();
  SessionCount = 0;
  LastTimePlayed.Set(SerializedDate::Now());
  SceneToLoad = 0;
  LevelToLoad = 0;
  Gun = 10;
  Ammo = 10;
  Magazine = 10;
  Money = 0;
  GunLevel = 1;
  AmmoLevel = 1;
  MagazineLevel = 1;
}

void PlayerSave::OnBeforeSave() {
  SaveData::OnBeforeSave();
  saveFileConfig = DesignerConfig();
}

void PlayerSave::OnBeforeLoad() {
  SaveData::OnBeforeLoad();
  // Must come before the file is read, since the load overwrites saveConfig and the first
  // DesignerConfig call copies it.
  saveFileConfig = DesignerConfig();
}

void PlayerSave::OnAfterLoad() {
  SaveData::OnAfterLoad();
  auto atLeast = [this](const char* key, int32_t& value, int32_t lowest, int32_t highest) {
    if (value >= lowest && value <= highest) return;
    const int32_t clamped = std::clamp(value, lowest, highest);
    platform::Log::Warningf("[Save] Warning, {} {} in {} is out of range; using {}", key, value,
                            saveFileConfig ? saveFileConfig->GetFilePath().string() : std::string("the player record"),
                            clamped);
    value = clamped;
  };
  // With INT32_MAX as the upper bound only the floor matters: Money of -5 becomes 0, GunLevel of 0
  // becomes 1.
  atLeast("SessionCount", SessionCount, 0, INT32_MAX);
  atLeast("SceneToLoad", SceneToLoad, 0, INT32_MAX);
  atLeast("LevelToLoad", LevelToLoad, 0, kMaxLevelToLoad);
  atLeast("Money", Money, 0, INT32_MAX);
  atLeast("GunLevel", GunLevel, 1, INT32_MAX);
  atLeast("AmmoLevel", AmmoLevel, 1, INT32_MAX);
  atLeast("MagazineLevel", MagazineLevel, 1, INT32_MAX);
}

const framework::save::FileConfiguration& PlayerSave::DesignerConfig() {
  // The first location used is the one the designer data set, before any file was read; a
  // record's own file never moves it.
  if (!designerConfig) designerConfig = saveConfig;
  return *designerConfig;
}

}  // namespace game::core
