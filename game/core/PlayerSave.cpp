#include "game/core/PlayerSave.h"

namespace game::core {

void PlayerSave::SpendMoney(int32_t price) {
  Money -= price;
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
    case ITEM_TYPE::WEAPON: Gun += price; break;
    case ITEM_TYPE::AMMO: Ammo += price; break;
    case ITEM_TYPE::MAGAZINE: Magazine += price; break;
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
  saveFileConfig = DesignerConfig();
}

const framework::save::FileConfiguration& PlayerSave::DesignerConfig() {
  // The first location used is the one the designer data set, before any file was read; a
  // record's own file never moves it.
  if (!designerConfig) designerConfig = saveConfig;
  return *designerConfig;
}

}  // namespace game::core
