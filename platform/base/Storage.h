#pragma once

// Where every file of the game is read and written: the records and the copies of them kept
// aside, the preferences, the datastores, the analytics file, the designer data and the data
// folder's lock. One storage is installed at a time; the default keeps the files on the device's
// disk (PosixStorage, over the FileLayer's system calls). A browser installs one that keeps them
// in its persistent storage (MirroredStorage over IDBFS); a test installs one to fail chosen
// operations.
//
// Paths are plain paths; a storage never chooses a path itself, so what a caller checks (a name
// inside the data folder) holds for what the storage touches.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// The largest file a read takes unless told otherwise (saves, preferences, settings assets).
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{16} << 20;

// Why a read failed; kNone after a success.
enum class ReadFailure { kNone, kMissing, kDenied, kNotRegular, kTooLarge, kOther };

// What an append did.
enum class AppendResult {
  kAppended,
  kFailed,   // could not be written now (a full disk, a folder in the way); a later one may be
  kRefused,  // the name holds something that is not a plain file of its own (a link, a FIFO, a
             // device, a hard link): nothing is written through it, nothing waits
};

// Held while a folder is locked; releasing it (destroying it) lets the folder go.
class StorageLock {
public:
  virtual ~StorageLock() = default;
};

class Storage {
public:
  virtual ~Storage() = default;

  // Reads a whole regular file of at most `maxBytes` bytes. False (with why in `error` and
  // `failure`) when it cannot be read, is not a regular file (a folder, a FIFO, a device: nothing
  // blocks or reads without end) or is larger than `maxBytes`.
  virtual bool Read(const std::filesystem::path& path, std::string& content, std::string* error,
                    std::size_t maxBytes = kMaxReadFileBytes, ReadFailure* failure = nullptr) = 0;

  // Replaces `path` with `content` so that a reader, or the next run after a crash or a power
  // loss, finds either the old or the new content, never a part. Creates parent folders. False
  // (with why in `error`) when it fails; the old content is then kept.
  virtual bool WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) = 0;

  // Removes what interrupted replacements of `path` left behind (a crashed run's temporary
  // files), keeping those another live run is still writing.
  virtual void RemoveStaleTemporaries(const std::filesystem::path& path) = 0;

  // Appends `line` (one whole line, with its newline) to the file, creating it. A line the store
  // takes only in part is cut back, so the file holds whole lines only; a file whose last line
  // lacks its newline gets one first.
  virtual AppendResult Append(const std::filesystem::path& path, std::string_view line, std::string* error) = 0;

  // A regular file (links followed), a folder, anything at all (a link itself counts).
  virtual bool IsFile(const std::filesystem::path& path) = 0;
  virtual bool IsFolder(const std::filesystem::path& path) = 0;
  virtual bool Exists(const std::filesystem::path& path) = 0;

  // Creates the folder and its parents; true when it exists afterwards.
  virtual bool MakeFolders(const std::filesystem::path& folder, std::string* error) = 0;
  // The names in a folder (not "." and ".."), in no particular order; empty when it cannot be read.
  virtual std::vector<std::string> List(const std::filesystem::path& folder) = 0;
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) = 0;
  // Removes a file; false when nothing was removed.
  virtual bool Remove(const std::filesystem::path& path) = 0;

  // The path made absolute, with "." and ".." and the links of its existing parts resolved as
  // this storage sees them.
  virtual std::filesystem::path Resolve(const std::filesystem::path& path, std::error_code& ec) = 0;

  // An advisory lock on the file `path` that one holder at a time gets, or null. `holder` then
  // says who holds it (the process found in the file), or `problem` why it cannot be taken at all
  // (something other than a plain file at the name).
  virtual std::unique_ptr<StorageLock> Lock(const std::filesystem::path& path, std::string* holder,
                                            std::string* problem) = 0;

  // Makes the files changed so far last. A store that keeps them in memory copies the changes to
  // its persistent store (`force`: copies even when nothing changed); files on a disk last once
  // written, so this does nothing there.
  virtual void Commit(bool force = false) { (void)force; }

  static Storage& Current();
  // Installs `storage`; null puts the device's disk back. The caller keeps it alive meanwhile.
  static void Install(Storage* storage);
};

}  // namespace platform
