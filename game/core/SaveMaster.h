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

  // Designer-set: the record, with its file configuration.
  core::PlayerSave playerSave;

  static core::PlayerSave* PlayerSave();
  // Loads the player record from its file (reset values when there is no usable file).
  static void LoadAll();

  template <class V>
  void VisitFields(V& v) {
    v("playerSave", playerSave);
  }

private:
  // The publisher services (analytics, user tracker) reach the record from the moment it exists.
  void OnInitialize() override;
};

}  // namespace game::core
