#pragma once
// Where one save record lives: a directory (relative to the per-user data directory, or a full
// path), a file name and an extension. Persisted inside records that hold one as a field.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace framework::save {

enum class DirectoryMode : int32_t { RelativeToPersistentDataPath = 0, FullPath = 1 };

class FileConfiguration {
public:
  FileConfiguration() = default;
  FileConfiguration(DirectoryMode directoryMode, std::string directory, std::string fileName,
                    std::string fileExtension);
  // Mode FullPath, split into directory, file name without extension and extension without dot.
  explicit FileConfiguration(const std::filesystem::path& fullpath);

  DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
  std::string directory;
  std::string fileName = "mySave";
  std::string fileExtension = "save";

  // The data directory joined with `directory` when relative, else `directory` as written.
  std::filesystem::path fileDirectory() const;
  std::filesystem::path GetFilePath() const;

  // True when `path` names a file strictly inside the data directory (after resolving "..",
  // symbolic links of existing parts and relative parts against the working folder).
  // When false, `failure` (if given) holds the system's error that stopped the check (permission
  // denied, a name too long), or stays clear when the path simply lies elsewhere.
  static bool IsInsideDataDirectory(const std::filesystem::path& path, std::error_code* failure = nullptr);
  // Why a record cannot use `path`, to follow the path in a message: "is not a file inside the
  // data folder", "cannot be used: permission denied" or "cannot be used: the name is too long";
  // empty when it can.
  static std::string PathProblem(const std::filesystem::path& path);

  // `fileName` below iteration 2, else fileName + "_" + the iteration with at least four digits.
  static std::string GetFileIterationName(std::string_view fileName, int iteration);
  // A FullPath configuration in the same directory named for `iterationIndex`; with -1, the
  // first iteration whose file does not exist yet.
  static FileConfiguration CreateIterationFrom(const FileConfiguration& fileConfig, int iterationIndex);

  // Path join: an empty second part adds nothing, an absolute second part replaces the first.
  static std::filesystem::path Join(const std::filesystem::path& first, const std::filesystem::path& second);

  bool operator==(const FileConfiguration&) const = default;

  template <class V>
  void VisitFields(V& v) {
    v("directoryMode", directoryMode);
    v("directory", directory);
    v("fileName", fileName);
    v("fileExtension", fileExtension);
  }
};

}  // namespace framework::save
