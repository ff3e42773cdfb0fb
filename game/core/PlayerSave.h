#pragma once
// Everything the game remembers about the player between runs, in one record owned by
// SaveMaster. Its file location is the designer-set `saveConfig`, applied before every save and
// load. The `saveConfig` read back from the record's own file is kept as data only: it never
// chooses where the record is read or written. Every change that is to persist is saved at once by the code that makes it.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "framework/save/FileConfiguration.h"
#include "framework/save/SaveData.h"
#include "game/core/ItemType.h"
#include "game/core/SerializedDate.h"

namespace game::core {

class PlayerSave : public framework::save::SaveData<PlayerSave> {
public:
  framework::save::FileConfiguration saveConfig;
  int32_t SessionCount = 0;
  // Last start, pause or quit of the application.
  SerializedDate LastTimePlayed;
  // Chooses the level content through the level sequence.
  int32_t SceneToLoad = 0;
  // Levels won so far; the level being played is LevelToLoad + 1.
  int32_t LevelToLoad = 0;
  // 1: the gunner starts the next level with level-1 equipment. Kept by a reset.
  int32_t NeedToResetEquipmentProgress = 0;
  // Stored shop prices.
  int32_t Gun = 10;
  int32_t Ammo = 10;
  int32_t Magazine = 10;
  int32_t Money = 0;
  int32_t GunLevel = 1;
  int32_t AmmoLevel = 1;
  int32_t MagazineLevel = 1;

  // Counters never wrap: every addition below stops at the largest value (LevelToLoad one below
  // it, so the level shown fits as well). Negative money, counters or levels read from a file are
  // raised to their lowest value with a warning naming the key.
  static int32_t SaturatingAdd(int32_t value, int32_t amount);
  static constexpr int32_t kMaxLevelToLoad = INT32_MAX - 1;

  int32_t GetCurrentLevel(bool isForUI) const { return isForUI ? LevelToLoad + 1 : LevelToLoad; }
  // No check against a negative balance: callers check first.
  void SpendMoney(int32_t price);
  // Money += amount, saturating; not saved (the caller saves).
  void AddMoney(int32_t amount) { Money = SaturatingAdd(Money, amount); }
  void CountSession() { SessionCount = SaturatingAdd(SessionCount, 1); }
  void AdvanceLevel() { LevelToLoad = std::min(SaturatingAdd(LevelToLoad, 1), kMaxLevelToLoad); }
  // 0 for a value outside ITEM_TYPE.
  int32_t GetPrice(ITEM_TYPE type) const;
  // Adds to the price of that kind (none for a value outside ITEM_TYPE), then saves in every case.
  void UpdatePrice(ITEM_TYPE type, int32_t price);
  // 0 for a value outside ITEM_TYPE.
  int32_t GetEquipLevel(ITEM_TYPE type) const;
  bool IsResetEquipmentProgress() const { return NeedToResetEquipmentProgress == 1; }

  void SaveInEditor() { Save(); }
  void LoadInEditor() { Load(); }
  void DeleteFileInEditor() { DeleteFile(); }

  template <class V>
  void VisitFields(V& v) {
    SaveData::VisitFields(v);
    v("saveConfig", saveConfig);
    v("SessionCount", SessionCount);
    v("LastTimePlayed", LastTimePlayed);
    v("SceneToLoad", SceneToLoad);
    v("LevelToLoad", LevelToLoad);
    v("NeedToResetEquipmentProgress", NeedToResetEquipmentProgress);
    v("Gun", Gun);
    v("Ammo", Ammo);
    v("Magazine", Magazine);
    v("Money", Money);
    v("GunLevel", GunLevel);
    v("AmmoLevel", AmmoLevel);
    v("MagazineLevel", MagazineLevel);
  }

protected:
  void ResetData() override;
  void OnBeforeSave() override;
  void OnBeforeLoad() override;
  void OnAfterLoad() override;

private:
  const framework::save::FileConfiguration& DesignerConfig();
  std::optional<framework::save::FileConfiguration> designerConfig;
};

}  // namespace game::core
