#pragma once
// The framework's ready-made designer record: a level counter stored where its designer-set
// configuration says.

#include <cstdint>
#include <ctime>
#include <optional>

#include "framework/save/SaveData.h"

namespace framework::save {

class ScriptableSaveData : public SaveData<ScriptableSaveData> {
public:
  // Not persisted.
  std::time_t lastSaveDate = 0;
  int32_t currentLevel = 0;

  // The designer-set location. The `saveConfig` a file holds is read as data only and never
  // moves the record.
  void SetSaveConfig(FileConfiguration config) {
    saveConfig = config;
    designerConfig = std::move(config);
  }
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

private:
  const FileConfiguration& DesignerConfig();
  std::optional<FileConfiguration> designerConfig;
};

}  // namespace framework::save
