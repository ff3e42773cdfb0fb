/*
 * Describes a file as directory, name and extension and builds its path from them. It also checks
 * that a path resolves to a place inside the data folder, words the reason when it does not, and
 * finds a free numbered name for a further copy. Resolving and existence checks go through the
 * current Storage.
 */
#include "framework/save/FileConfiguration.h"

#include <system_error>

#include "framework/save/SaveWriter.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/Format.h"
#include "platform/base/Storage.h"

namespace framework::save {

FileConfiguration::FileConfiguration(DirectoryMode directoryMode_, std::string directory_, std::string fileName_,
                                     std::string fileExtension_)
    : directoryMode(directoryMode_),
      directory(std::move(directory_)),
      fileName(std::move(fileName_)),
      fileExtension(std::move(fileExtension_)) {}

FileConfiguration::FileConfiguration(const std::filesystem::path& fullpath)
    : directoryMode(DirectoryMode::FullPath),
      directory(fullpath.parent_path().string()),
      fileName(fullpath.stem().string()) {
  // The dot is dropped because GetFilePath adds its own: "/data/save.txt" is kept as "/data",
  // "save" and "txt".
  std::string extension = fullpath.extension().string();
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  fileExtension = std::move(extension);
}

std::filesystem::path FileConfiguration::Join(const std::filesystem::path& first,
                                              const std::filesystem::path& second) {
  if (second.empty()) return first;
  // An absolute second path replaces the first, so an absolute directory is not placed under the
  // data folder even in the relative mode.
  if (second.is_absolute() || first.empty()) return second;
  return first / second;
}

std::filesystem::path FileConfiguration::fileDirectory() const {
  if (directoryMode == DirectoryMode::RelativeToPersistentDataPath)
    return Join(platform::DataDirectory::Get(), directory);
  return std::filesystem::path(directory);
}

std::filesystem::path FileConfiguration::GetFilePath() const {
  return Join(fileDirectory(), fileName + "." + fileExtension);
}

// Sets failure only when resolving fails. A path that is merely outside returns false with failure
// clear, which is how PathProblem tells the cases apart.
bool FileConfiguration::IsInsideDataDirectory(const std::filesystem::path& path, std::error_code* failure) {
  if (failure) failure->clear();
  if (path.empty() || !path.has_filename()) return false;
  std::error_code ec;
  platform::Storage& storage = platform::Storage::Current();
  const std::filesystem::path root = storage.Resolve(platform::DataDirectory::Get(), ec);
  if (ec && failure) *failure = ec;
  if (ec || root.empty()) return false;
  const std::filesystem::path target = storage.Resolve(path, ec);
  if (ec && failure) *failure = ec;
  if (ec || target.empty() || !target.has_filename() || target.filename() == "." || target.filename() == "..")
    return false;
  auto r = root.begin();
  auto t = target.begin();
  // Goes component by component, so with the root "/data" the path "/data2/a" is refused, though a
  // plain text prefix would match.
  for (; r != root.end(); ++r, ++t) {
    if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
    if (t == target.end() || *r != *t) return false;
  }
  // The root itself matches to its end but leaves nothing over, so it does not count as a file
  // inside.
  return t != target.end();
}

std::string FileConfiguration::PathProblem(const std::filesystem::path& path) {
  std::error_code failure;
  if (IsInsideDataDirectory(path, &failure)) return {};
  if (failure == std::errc::permission_denied || failure == std::errc::operation_not_permitted)
    return "cannot be used: permission denied";
  if (failure == std::errc::filename_too_long) return "cannot be used: the name is too long";
  return "is not a file inside the data folder";
}

std::string FileConfiguration::GetFileIterationName(std::string_view fileName, int iteration) {
  // Iterations below 2 keep the plain name; iteration 2 of "save" is "save_0002".
  if (iteration < 2) return std::string(fileName);
  return std::string(fileName) + "_" + platform::Format::Int(iteration, "D4");
}

FileConfiguration FileConfiguration::CreateIterationFrom(const FileConfiguration& fileConfig, int iterationIndex) {
  auto iterationOf = [&](int iteration) {
    return FileConfiguration(DirectoryMode::FullPath, fileConfig.fileDirectory().string(),
                             GetFileIterationName(fileConfig.fileName, iteration), fileConfig.fileExtension);
  };
  // An index of -1 asks for the first free name; other values are used as given, without looking
  // at the disk.
  if (iterationIndex != -1) return iterationOf(iterationIndex);
  SaveWriter::FlushAll();  // every file saved so far exists
  // 0 and 1 both give the plain name, so numbering really starts at 2. With "save.txt" and
  // "save_0002.txt" present, k = 3 returns "save_0003.txt".
  for (int k = 0;; ++k) {
    FileConfiguration candidate = iterationOf(k);
    if (!platform::Storage::Current().IsFile(candidate.GetFilePath())) return candidate;
  }
}

}  // namespace framework::save
