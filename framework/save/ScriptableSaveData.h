#pragma once
// The framework's ready-made designer record: a level counter stored where its designer-set
// configuration says.

#include <cstdint>
#include <ctime>

#include "framework/save/SaveData.h"

namespace framework::save {

class ScriptableSaveData : public SaveData<ScriptableSaveData> {
public:
  // Not persisted.
  std::time_t lastSaveDate = 0;
  int32_t currentLevel = 0;

  void SetSaveConfig(FileConfiguration config) { saveConfig = std::move(config); }
  const FileConfiguration& SaveConfig() const { return saveConfig; }

  void SaveInEditor() { Save(); }
  void LoadInEditor() { Load(); }
  void DeleteFileInEditor() { DeleteFile(); }

  template <class V>
  void VisitFields(V& v) {
    SaveData::VisitFields(v);
    v("saveConfig", saveConfig);
    v("currentLevel", currentLevel);
  }

protected:
  void ResetData() override;
  void OnBeforeSave() override;
  void OnBeforeLoad() override;

  FileConfiguration saveConfig;
};

}  // namespace framework::save
