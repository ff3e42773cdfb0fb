#pragma once
// Records to and from their JSON files.
//
// Writing is crash-safe: the text goes to a temporary file next to the target, is flushed to
// disk and renamed over the target, so a reader (or the next run after a crash) finds either
// the previous file or the new one, never a torn one. Temporary files a crashed run left behind
// for the same target are removed before its first write in this run; those another live run is
// writing are kept. Writes go through SaveWriter, which a run of the app lets write in the
// background (SaveWriter.h); reads wait for the writes of their file.
//
// Reading overwrites the fields present in the file and keeps the others (JsonRecord.h). A key
// of the wrong type keeps its field's value; the rest of the file still loads, and a warning
// names the file and the keys. A file that is not one JSON object (or is larger than the read
// limit) logs "[Save] Error, fail to load file at <path>: <reason>" with the parser's message and
// byte offset, is moved aside as "<file>.corrupt-<UTC date>" and counts as no file. Of the names
// of that form (and only those: a player's own "<file>.corrupt-notes" is left alone) the newest
// kKeptCorruptFiles are kept. A file that exists but cannot be read (permission denied) is left
// alone: an error is logged and the load reports LoadOutcome::Unreadable, so the record must not
// be written over it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/JsonRecord.h"

namespace framework::save {

class SerializationManager {
public:
  enum class ExistingFileResolveMode : int32_t { Replace = 0, Increment = 1, Ignore = 2 };
  enum class LoadOutcome { Loaded, NoFile, SetAside, Unreadable };
  static constexpr int kKeptCorruptFiles = 3;

  // False (and an error in the log) when the path conflict cannot be solved or the write fails.
  template <platform::json::Record T>
  static bool SaveToJson(const T& dataToSave, const std::filesystem::path& filePath,
                         ExistingFileResolveMode fileResolveMode) {
    std::filesystem::path resolved;
    if (!ResolvePathConflict(filePath, resolved, fileResolveMode)) return false;
    return WriteText(resolved, platform::json::Dump(dataToSave));
  }

  // False when there is no usable file; true when the file was read (fields of the wrong type
  // excepted).
  template <platform::json::Record T>
  static bool OverwriteFromJson(T& dataToOverwrite, const std::filesystem::path& filePath,
                                LoadOutcome* outcome = nullptr) {
    platform::json::Json json;
    const LoadOutcome read = ReadObject(filePath, json);
    if (outcome) *outcome = read;
    if (read != LoadOutcome::Loaded) return false;
    const platform::json::LoadResult result = platform::json::Overwrite(dataToOverwrite, json);
    if (!result.wrongTypeKeys.empty()) ReportWrongTypes(filePath, result.wrongTypeKeys);
    return true;
  }

  // A record made fresh from the file (field initialisers, then the file), or null when there
  // is no usable file.
  template <platform::json::Record T>
  static std::unique_ptr<T> LoadFromJson(const std::filesystem::path& filePath) {
    auto record = std::make_unique<T>();
    if (!OverwriteFromJson(*record, filePath)) return nullptr;
    return record;
  }

  // Copies a file that loaded only in part (some values unusable) to "<file>.corrupt-<UTC
  // date>" beside it, as an unusable file is moved, before the record is written over it; the
  // newest kKeptCorruptFiles copies are kept. False when no copy could be made.
  static bool KeepCopyAside(const std::filesystem::path& filePath, std::filesystem::path& keptAs);

private:
  static bool ResolvePathConflict(const std::filesystem::path& filePath, std::filesystem::path& newFilePath,
                                  ExistingFileResolveMode fileResolveMode);
  static bool ResolveExistingFile(ExistingFileResolveMode mode, const std::filesystem::path& fullPath,
                                  std::filesystem::path& newFullPath);
  static bool WriteText(const std::filesystem::path& filePath, std::string text);
  static LoadOutcome ReadObject(const std::filesystem::path& filePath, platform::json::Json& out);
  // Moves an unusable file aside; false when it could not be moved.
  static bool SetAside(const std::filesystem::path& filePath, std::filesystem::path& keptAs);
  static bool Keep(const std::filesystem::path& filePath, std::filesystem::path& keptAs, bool copy);
  static void ReportWrongTypes(const std::filesystem::path& filePath, const std::vector<std::string>& keys);
};

}  // namespace framework::save
