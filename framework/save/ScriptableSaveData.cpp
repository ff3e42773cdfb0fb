#include "framework/save/ScriptableSaveData.h"

namespace framework::save {

void ScriptableSaveData::ResetData() {
  SaveData::ResetData();
  currentLevel = 0;
}

void ScriptableSaveData::OnBeforeSave() {
  SaveData::OnBeforeSave();
  saveFileConfig = DesignerConfig();
}

void ScriptableSaveData::OnBeforeLoad() {
  SaveData::OnBeforeLoad();
  saveFileConfig = DesignerConfig();
}

const framework::save::FileConfiguration& ScriptableSaveData::DesignerConfig() {
  // The first location used is the one the designer data set, before any file was read; a
  // record's own file never moves it.
  if (!designerConfig) designerConfig = saveConfig;
  return *designerConfig;
}

}  // namespace framework::save
