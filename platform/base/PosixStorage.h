#pragma once

// The storage of the device's disk: POSIX files through the installed FileLayer, so a test's
// layer can fail any system call under it.
//   - Read: O_NONBLOCK open (a FIFO never waits), fstat for a regular file, bounded reads.
//   - WriteAtomic: a temporary file "<path>.tmp-<process>-<counter>" next to the target, locked
//     (flock) from creation to rename so a clean-up in another process leaves it alone, written,
//     fsynced, renamed over the target; then the folder is fsynced.
//   - RemoveStaleTemporaries: removes those temporaries no live process holds locked.
//   - Append: O_APPEND|O_NOFOLLOW|O_NONBLOCK; a regular file of one name only; one write of the
//     whole line, a short one cut back with ftruncate.
//   - Lock: flock on a plain file of one name opened without following a link, then written
//     with this process's id.

#include "platform/base/Storage.h"

namespace platform {

class PosixStorage : public Storage {
public:
  bool Read(const std::filesystem::path& path, std::string& content, std::string* error,
            std::size_t maxBytes = kMaxReadFileBytes, ReadFailure* failure = nullptr) override;
  bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) override;
  void RemoveStaleTemporaries(const std::filesystem::path& path) override;
  AppendResult Append(const std::filesystem::path& path, std::string_view line, std::string* error) override;
  bool IsFile(const std::filesystem::path& path) override;
  bool IsFolder(const std::filesystem::path& path) override;
  bool Exists(const std::filesystem::path& path) override;
  bool MakeFolders(const std::filesystem::path& folder, std::string* error) override;
  std::vector<std::string> List(const std::filesystem::path& folder) override;
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) override;
  bool Remove(const std::filesystem::path& path) override;
  std::filesystem::path Resolve(const std::filesystem::path& path, std::error_code& ec) override;
  std::unique_ptr<StorageLock> Lock(const std::filesystem::path& path, std::string* holder,
                                    std::string* problem) override;
};

}  // namespace platform
