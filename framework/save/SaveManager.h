#pragma once
// File operations of one record type, always in the JSON form.

#include <filesystem>
#include <memory>

#include "framework/save/SerializationManager.h"

namespace framework::save {

template <class T>
class SaveData;

class SaveManagerBase {
public:
  // Deletes the file when it exists; a failure is logged as an error.
  static void DeleteSaveFile(const std::filesystem::path& filePath);
};

template <class T>
class SaveManager : public SaveManagerBase {
public:
  using ExistingFileResolveMode = SerializationManager::ExistingFileResolveMode;

  // False (logged) when the file could not be written.
  static bool Save(const SaveData<T>& data, const std::filesystem::path& filePath,
                   ExistingFileResolveMode fileResolveMode) {
    return SerializationManager::SaveToJson(static_cast<const T&>(data), filePath, fileResolveMode);
  }

  static bool LoadTo(SaveData<T>& data, const std::filesystem::path& filePath,
                     SerializationManager::LoadOutcome* outcome = nullptr) {
    return SerializationManager::OverwriteFromJson(static_cast<T&>(data), filePath, outcome);
  }

  static std::unique_ptr<T> Load(const std::filesystem::path& filePath) {
    return SerializationManager::LoadFromJson<T>(filePath);
  }
};

}  // namespace framework::save
