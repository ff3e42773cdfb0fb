#pragma once
// Base of every persisted record: one JSON file per record (SerializationManager.h).
//
//   class Progress : public SaveData<Progress> {
//   public:
//     int32_t level = 0;
//     template <class V> void VisitFields(V& v) { SaveData::VisitFields(v); v("level", level); }
//   protected:
//     void ResetData() override { SaveData::ResetData(); level = 0; }
//   };
//   auto progress = Progress::Create("progress");   // <data directory>/progress.save
//   if (!progress->Load()) { /* first run: reset values */ }
//   progress->level = 3; progress->Save();
//
// Load overwrites the record in memory from its file; with no usable file it runs ResetData and
// returns false, writing nothing. Save writes every persisted field and returns false (after
// logging the path and the reason) when the file could not be written.
//
// A file that exists but cannot be read (permission denied) is never written over: Load logs an
// error and later Saves of this record return false until a load succeeds.
//
// Every record file lies inside the data directory: a location outside it (an absolute path
// elsewhere, "..", an empty file name) is refused with an error, and nothing is read or written;
// so is one the system cannot check, the error saying why ("permission denied", "the name is too
// long").

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "framework/save/FileConfiguration.h"
#include "framework/save/RecordClaims.h"
#include "framework/save/SaveManager.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"

namespace framework::save {

template <class T>
class SaveData {
public:
  static constexpr std::string_view defaultSaveExtension = "save";
  static constexpr std::string_view defaultSaveSubFolder = "";

  virtual ~SaveData() = default;

  // A blank record with no location: set saveFileConfig (or let a before-hook set it) first.
  static std::unique_ptr<T> Create() { return std::make_unique<T>(); }
  static std::unique_ptr<T> Create(FileConfiguration config) {
    auto record = std::make_unique<T>();
    record->saveFileConfig = std::move(config);
    return record;
  }
  // <data directory>/<saveName>.save
  static std::unique_ptr<T> Create(std::string_view saveName) {
    return Create(FileConfiguration(DirectoryMode::RelativeToPersistentDataPath, std::string(defaultSaveSubFolder),
                                    std::string(saveName), std::string(defaultSaveExtension)));
  }
  // The record itself; no copy is made.
  static T& Duplicate(T& record) { return record; }

  bool Save() {
    OnBeforeSave();
    if (!HasLocation()) return false;
    const std::filesystem::path path = saveFileConfig->GetFilePath();
    if (!IsAllowed(path) || _keepUnreadableFile) {
      OnAfterSave();
      return false;
    }
    RecordClaims::Claim(path, typeid(T));
    const bool saved = SaveManager<T>::Save(*this, path, SerializationManager::ExistingFileResolveMode::Replace);
    OnAfterSave();
    return saved;
  }

  bool Load() {
    OnBeforeLoad();
    if (!HasLocation()) return false;
    const std::filesystem::path path = saveFileConfig->GetFilePath();
    if (!IsAllowed(path)) {
      ResetData();
      OnAfterLoad();
      return false;
    }
    RecordClaims::Claim(path, typeid(T));
    SerializationManager::LoadOutcome outcome = SerializationManager::LoadOutcome::NoFile;
    const bool loaded = SaveManager<T>::LoadTo(*this, path, &outcome);
    _keepUnreadableFile = outcome == SerializationManager::LoadOutcome::Unreadable;
    if (!loaded) ResetData();
    OnAfterLoad();
    return loaded;
  }

  // The record in memory is unchanged.
  void DeleteFile() {
    if (!HasLocation() || !IsAllowed(saveFileConfig->GetFilePath())) return;
    SaveManager<T>::DeleteSaveFile(saveFileConfig->GetFilePath());
  }

  // Not persisted.
  std::optional<FileConfiguration> saveFileConfig;

  template <class V>
  void VisitFields(V&) {}

protected:
  virtual void ResetData() {}
  virtual void OnBeforeSave() {}
  virtual void OnAfterSave() {}
  virtual void OnBeforeLoad() {}
  virtual void OnAfterLoad() {}

private:
  // The last load found a file it could not read: saving would destroy it.
  bool _keepUnreadableFile = false;

  bool HasLocation() const {
    if (saveFileConfig) return true;
    platform::Log::Error("[Save] Error, the record has no file configuration");
    return false;
  }
  static bool IsAllowed(const std::filesystem::path& path) {
    const std::string problem = FileConfiguration::PathProblem(path);
    if (problem.empty()) return true;
    platform::Log::Error("[Save] Error, the save path '" + path.string() + "' " + problem);
    return false;
  }
};

}  // namespace framework::save
