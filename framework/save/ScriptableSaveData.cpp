#include "framework/save/ScriptableSaveData.h"

namespace framework::save {

void ScriptableSaveData::ResetData() {
  SaveData::ResetData();
  currentLevel = 0;
}

void ScriptableSaveData::OnBeforeSave() {
  SaveData::OnBeforeSave();
  saveFileConfig = saveConfig;
}

void ScriptableSaveData::OnBeforeLoad() {
  SaveData::OnBeforeLoad();
  saveFileConfig = saveConfig;
}

}  // namespace framework::save
