#pragma once
// The settings-asset singleton (resource "SaveMaster") that owns the one player record of the
// installation. Systems reach the record as SaveMaster::PlayerSave(); it is null only when the
// asset is missing.

#include "framework/app/SingletonSettingsAsset.h"
#include "game/core/PlayerSave.h"

namespace game::core {

class SaveMaster : public framework::app::SingletonSettingsAsset<SaveMaster> {
public:
  static constexpr framework::app::SingletonSettingsAssetAttribute AssetAttribute{"SaveMaster"};

  // The record's file name when the asset names none: the player's own record.
  static constexpr const char* kDefaultFileName = "PlayerSave";

  // The file name stays empty until the asset names one, so an asset without it is noticed.
  SaveMaster() { playerSave.saveConfig.fileName.clear(); }

  // Designer-set: the record, with its file configuration.
  core::PlayerSave playerSave;

  static core::PlayerSave* PlayerSave();
  // Loads the player record from its file (reset values when there is no usable file).
  static void LoadAll();

  template <class V>
  void VisitFields(V& v) {
    v("playerSave", playerSave);
  }
  // A missing or empty file name (or one with a folder in it) takes kDefaultFileName: another
  // name would start a returning player as new.
  template <class C>
  void CheckFields(C& c) {
    c.FileName("playerSave.saveConfig.fileName", playerSave.saveConfig.fileName);
  }
  static SaveMaster Fallback() {
    SaveMaster master;
    master.playerSave.saveConfig.fileName = kDefaultFileName;
    return master;
  }

private:
  // The publisher services (analytics, user tracker) reach the record from the moment it exists.
  void OnInitialize() override;
};

}  // namespace game::core
