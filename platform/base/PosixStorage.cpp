/*
 * Carries out storage requests on POSIX files, mostly through the current FileLayer, with
 * std::filesystem used directly for making and listing folders and resolving paths. Paths are
 * opened first and then checked through the descriptor, so the file checked is the file used. The
 * locks are flock locks that live as long as their descriptor: WriteAtomic holds one on its
 * temporary, RemoveStaleTemporaries probes for it, and Lock hands one to the caller. Failures come
 * back as return values with optional text, and errno is saved before any clean-up call can
 * overwrite it.
 */
#include "platform/base/PosixStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/base/FileLayer.h"

namespace platform {

namespace {

// Takes the error number as an argument because errno may have changed by the time the text is
// built. With ENOENT it gives, for example: cannot open 'a/b': No such file or directory.
std::string Describe(std::string_view what, const std::filesystem::path& path, int errorNumber) {
  std::string text(what);
  text += " '";
  text += path.string();
  text += "': ";
  text += std::strerror(errorNumber);
  return text;
}

// Repeats until everything is taken, since write may accept only part: of 10 bytes with 4 taken,
// the next call starts at byte 4 with 6 left. An interrupted call is retried, and on false errno
// still holds the cause for the caller. Empty content succeeds without a call.
bool WriteAll(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = FileLayer::Current().Write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Gives names such as save.json.tmp-412-0. The process id separates processes and the atomic
// counter separates threads and attempts. The name stays in the target's folder, so the later
// rename does not cross file systems. RemoveStaleTemporaries looks for the same ".tmp-" part, so
// change both together.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));
  return temp;
}

// Owns the descriptor: it must be closed nowhere else, or the lock would end early.
class FileLock final : public StorageLock {
public:
  explicit FileLock(int fd) : _fd(fd) {}
  ~FileLock() override { FileLayer::Current().Close(_fd); }  // releases the lock

private:
  int _fd;
};

}  // namespace

// The target is touched only by the final rename, so a reader sees the old content or the new, and
// a failure before that leaves the old file as it was. Missing parent folders are created first.
bool PosixStorage::WriteAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  // A path ending in a slash has no file name either, so "saves/" is turned down here.
  if (path.empty() || !path.has_filename()) return fail("cannot write a file without a name: '" + path.string() + "'");

  // A bare name such as "a.json" has an empty parent, which can be neither created nor opened, so
  // "." stands in for it.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) return fail("cannot create directory '" + directory.string() + "': " + ec.message());

  FileLayer& layer = FileLayer::Current();
  // The temporary file stays locked from creation to rename, so a clean-up elsewhere keeps it. A
  // clean-up may still remove it in the moment between the open and the lock: then the name no
  // longer leads to the open file, and the write starts over under a new name.
  std::filesystem::path temp;
  int fd = -1;
  // Both kinds of retry share the count: attempts 0 to 10 are made, and the eleventh failure is
  // reported. O_EXCL ensures that the file opened is a new one.
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TempPathFor(path);
    fd = layer.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST && attempt < 10) continue;  // a name left by an earlier process
    if (fd < 0) return fail(Describe("cannot create", temp, errno));
    layer.Flock(fd, LOCK_EX);
    // Inode numbers are unique only within one device, so both numbers must match for the name and
    // the descriptor to mean the same file.
    struct stat opened {}, named {};
    const bool same = layer.Fstat(fd, &opened) == 0 && layer.Stat(temp.c_str(), &named) == 0 &&
                      opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
    if (!same) {
      layer.Close(fd);
      fd = -1;
      if (attempt == 10) return fail("cannot keep a temporary file next to '" + path.string() + "'");
    }
  }

  // The fsync must come before the rename; otherwise a crash could leave the target's name on
  // content that never reached the disk.
  if (!WriteAll(fd, content) || layer.Fsync(fd) != 0) {
    const int saved = errno;
    layer.Unlink(temp.c_str());
    layer.Close(fd);
    return fail(Describe("cannot write", temp, saved));
  }
  if (layer.Rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    layer.Unlink(temp.c_str());
    layer.Close(fd);
    return fail(Describe("cannot replace", path, saved));
  }
  layer.Close(fd);  // the data is already on disk; this also releases the lock
  // Syncing the folder makes the rename itself last through a power loss. It is best effort: the
  // new content is already in place, so a failure here does not change the result.
  const int dirFd = layer.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd >= 0) {
    layer.Fsync(dirFd);
    layer.Close(dirFd);
  }
  return true;
}

void PosixStorage::RemoveStaleTemporaries(const std::filesystem::path& target) {
  // For save.json the prefix is "save.json.tmp-", so temporaries of other targets in the folder
  // are left alone.
  const std::string prefix = target.filename().string() + ".tmp-";
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code ec;
  std::filesystem::directory_iterator it(directory, ec);
  if (ec) return;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    FileLayer& layer = FileLayer::Current();
    // A read-only descriptor is enough for flock. A link that happens to have a matching name
    // fails to open and is skipped.
    const int fd = layer.Open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) continue;
    // A writer holds its file locked from creation to rename; a free lock means a dead writer.
    if (layer.Flock(fd, LOCK_EX | LOCK_NB) == 0) layer.Unlink(entry.path().c_str());
    layer.Close(fd);
  }
}

// Reads up to the end of the file instead of relying on the reported size, which may be out of
// date or zero. The caller's content is replaced only on success.
bool PosixStorage::Read(const std::filesystem::path& path, std::string& content, std::string* error,
                        std::size_t maxBytes, ReadFailure* failureOut) {
  auto fail = [&](ReadFailure failure, std::string message) {
    if (failureOut) *failureOut = failure;
    if (error) *error = std::move(message);
    return false;
  };
  auto tooLarge = [&] {
    return fail(ReadFailure::kTooLarge,
                fmt::format("'{}' is larger than the limit of {} bytes", path.string(), maxBytes));
  };
  FileLayer& layer = FileLayer::Current();
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  const int fd = layer.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    const int saved = errno;
    // ENOTDIR means that a parent in the path is a plain file, so the file asked for cannot exist
    // and counts as missing.
    const ReadFailure failure = saved == ENOENT || saved == ENOTDIR ? ReadFailure::kMissing
                                : saved == EACCES || saved == EPERM ? ReadFailure::kDenied
                                                                    : ReadFailure::kOther;
    return fail(failure, Describe("cannot open", path, saved));
  }
  struct stat info {};
  // Opening a folder read-only succeeds, so it has to be turned away here.
  if (layer.Fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    layer.Close(fd);
    return fail(ReadFailure::kNotRegular, "'" + path.string() + "' is not a regular file");
  }
  // Stops an oversized file before any memory is reserved for it.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    layer.Close(fd);
    return tooLarge();
  }
  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    // A full buffer does not prove the end, so it grows and reads again. A 10-byte file fills 10
    // bytes, the buffer grows to 4096, the next read returns 0 and the text is cut to 10. Growth
    // stops one byte past the limit: with a limit of 100, a buffer filled to 101 proves that the
    // file is too large.
    if (used == text.size()) {
      if (text.size() > maxBytes) {
        layer.Close(fd);
        return tooLarge();
      }
      text.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, text.size() * 2)));
    }
    const ssize_t got = layer.Read(fd, text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      layer.Close(fd);
      return fail(saved == EACCES ? ReadFailure::kDenied : ReadFailure::kOther, Describe("cannot read", path, saved));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  layer.Close(fd);
  if (used > maxBytes) return tooLarge();
  text.resize(used);
  content = std::move(text);
  if (failureOut) *failureOut = ReadFailure::kNone;
  return true;
}

// kRefused marks a target of the wrong kind, such as a link or a FIFO; kFailed covers system
// errors and folders. The error text is the bare reason, without the path.
AppendResult PosixStorage::Append(const std::filesystem::path& path, std::string_view line, std::string* error) {
  auto result = [&](AppendResult kind, std::string why) {
    if (error) *error = std::move(why);
    return kind;
  };
  FileLayer& layer = FileLayer::Current();
  // O_NOFOLLOW: a link, dangling or not, is never followed; O_NONBLOCK: a FIFO never waits.
  const int fd = layer.Open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int saved = errno;
    if (saved == ELOOP) return result(AppendResult::kRefused, "it is a symbolic link");
    if (saved == ENXIO) return result(AppendResult::kRefused, "it is a FIFO");
    return result(AppendResult::kFailed, std::strerror(saved));
  }
  struct stat info {};
  if (layer.Fstat(fd, &info) != 0) {
    const int saved = errno;
    layer.Close(fd);
    return result(AppendResult::kFailed, std::strerror(saved));
  }
  // On Linux a FIFO opened with O_RDWR does not fail, so it is this check that finds it.
  if (!S_ISREG(info.st_mode)) {
    layer.Close(fd);
    if (S_ISDIR(info.st_mode)) return result(AppendResult::kFailed, "it is a folder");
    if (S_ISFIFO(info.st_mode)) return result(AppendResult::kRefused, "it is a FIFO");
    return result(AppendResult::kRefused, "it is not a regular file");
  }
  if (info.st_nlink > 1) {
    layer.Close(fd);
    return result(AppendResult::kRefused, "it is a hard link, another file's name");
  }
  // A line cut short earlier (a crash, an older writer) gets its newline, so this one stands alone.
  std::string text;
  text.reserve(line.size() + 1);
  // Reading the last byte is why the file is opened O_RDWR. If the file holds "a\nb", byte 2 is
  // 'b' and the new line gets a leading newline. A failed read adds one too, at worst leaving a
  // blank line. The caller's line is otherwise written as given, with no newline added at its end.
  if (info.st_size > 0) {
    char last = '\n';
    if (layer.Pread(fd, &last, 1, info.st_size - 1) != 1 || last != '\n') text += '\n';
  }
  text += line;
  // One write of the whole line; a short one (a full disk) is cut back, so no line is ever torn.
  ssize_t written = -1;
  do {
    written = layer.Write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  const int saved = errno;
  // If the file had 100 bytes and only 8 of 20 were taken, it is cut from 108 back to 100.
  if (written != static_cast<ssize_t>(text.size())) {
    if (written > 0) layer.Ftruncate(fd, info.st_size);
    layer.Close(fd);
    return result(AppendResult::kFailed, written < 0 ? std::strerror(saved) : "the disk took only part of the line");
  }
  layer.Close(fd);
  return AppendResult::kAppended;
}

bool PosixStorage::IsFile(const std::filesystem::path& path) {
  struct stat info {};
  return !path.empty() && FileLayer::Current().Stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixStorage::IsFolder(const std::filesystem::path& path) {
  struct stat info {};
  return !path.empty() && FileLayer::Current().Stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Looks at the name itself without following a link, so a dangling link exists here although
// IsFile and IsFolder both say no.
bool PosixStorage::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool PosixStorage::MakeFolders(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Success means that the folder is there now, including when it existed before. Without a system
  // error the message simply ends after the path.
  if (!ec && IsFolder(folder)) return true;
  if (error) *error = "cannot create directory '" + folder.string() + "'" + (ec ? ": " + ec.message() : std::string());
  return false;
}

// Gives bare names of files and folders alike, in no particular order. A folder that cannot be
// opened gives the same empty list as an empty one.
std::vector<std::string> PosixStorage::List(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return names;
  for (const auto& entry : it) names.push_back(entry.path().filename().string());
  return names;
}

bool PosixStorage::Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  if (FileLayer::Current().Rename(from.c_str(), to.c_str()) == 0) return true;
  if (error) *error = Describe("cannot rename", from, errno);
  return false;
}

// Unlinks a name, so a symbolic link is removed and not its target; a missing file gives false.
bool PosixStorage::Remove(const std::filesystem::path& path) { return FileLayer::Current().Unlink(path.c_str()) == 0; }

std::filesystem::path PosixStorage::Resolve(const std::filesystem::path& path, std::error_code& ec) {
  // Made absolute first because weakly_canonical can return a relative path when no leading part
  // of it exists.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return {};
  return std::filesystem::weakly_canonical(absolute, ec);
}

// Null has two meanings: an unusable path fills problem, while a lock held elsewhere fills only
// holder. The system drops a flock when its process ends, so a file left by a crashed run does not
// block the next one.
std::unique_ptr<StorageLock> PosixStorage::Lock(const std::filesystem::path& path, std::string* holder,
                                                std::string* problem) {
  auto refuse = [&](std::string why) -> std::unique_ptr<StorageLock> {
    if (problem) *problem = "'" + path.string() + "' " + why;
    return nullptr;
  };
  FileLayer& layer = FileLayer::Current();
  // O_NOFOLLOW: a link (dangling or not) is refused, never followed; O_NONBLOCK: a FIFO does not
  // wait for a reader. Nothing is truncated at open: the file is checked first.
  const int fd = layer.Open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int saved = errno;
    if (saved == ELOOP) return refuse("is a symbolic link, not a lock file");
    if (saved == EISDIR) return refuse("is a folder, not a lock file");
    return refuse(std::string("cannot be opened: ") + std::strerror(saved));
  }
  struct stat info {};
  if (layer.Fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    layer.Close(fd);
    return refuse("is not a regular file");
  }
  if (info.st_nlink != 1) {
    // Another name of the same file: writing the pid here would write into that file too.
    layer.Close(fd);
    return refuse("has other names (a hard link), not a lock file of its own");
  }
  // Does not wait. The lock belongs to the open descriptor, so a second Lock on the same path
  // within this process is turned down as well.
  if (layer.Flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int saved = errno;
    if (saved != EWOULDBLOCK) {
      layer.Close(fd);
      return refuse(std::string("cannot be locked: ") + std::strerror(saved));
    }
    if (holder) {
      char buffer[32] = {};
      const ssize_t n = layer.Pread(fd, buffer, sizeof(buffer) - 1, 0);
      // The holder may have taken the lock but not yet written its id, so only plain digits are
      // believed: "4121\n" becomes "process 4121", anything else "another process".
      std::string pid = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      const bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
      *holder = digits ? "process " + pid : "another process";
    }
    layer.Close(fd);
    return nullptr;
  }
  // Freshly opened without O_APPEND: the write lands at the start of the emptied file.
  const std::string pid = fmt::format("{}\n", ::getpid());
  // Emptied only once the lock is held, or a failed attempt would erase the holder's id. Without
  // emptying, "42\n" written over "98765\n" would leave old digits behind. The id is only
  // informative, so failing to write it does not give up the lock.
  if (layer.Ftruncate(fd, 0) == 0) WriteAll(fd, pid);
  return std::make_unique<FileLock>(fd);
}

}  // namespace platform
