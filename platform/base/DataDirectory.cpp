/*
 * Picks the per-user data folder and guards it against a second running process. The override and
 * the lock's descriptor sit in one shared state behind a mutex. Get works the path out anew on
 * each call, so Set and Reset take effect from the next call. TryLock keeps its file open for as
 * long as the lock is held, and Unlock closes it.
 */
#include "platform/base/DataDirectory.h"

#include "platform/base/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

namespace {

struct DataDirectoryState {
  std::mutex mutex;
  std::optional<std::filesystem::path> overridePath;
  int lockFd = -1;
};

DataDirectoryState& State() {
  static DataDirectoryState state;
  return state;
}

// A relative or empty value counts as unset. With XDG_DATA_HOME=data and HOME=/home/u, the default
// is /home/u/.local/share/gunner.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::filesystem::path DataDirectory::DefaultPath() {
  if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "gunner";
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local" / "share" / "gunner";
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = ".";
  return temp / "gunner";
}

void DataDirectory::Set(std::filesystem::path path) {
  std::lock_guard lock(State().mutex);
  State().overridePath = std::move(path);
}

std::filesystem::path DataDirectory::Get() {
  std::filesystem::path path;
  {
    // The mutex covers only the choice of path; the disk work below runs without it.
    std::lock_guard lock(State().mutex);
    path = State().overridePath ? *State().overridePath : DefaultPath();
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Cannot create the data directory '" + path.string() + "': " + ec.message());
  }
  return path;
}

bool DataDirectory::TryLock(std::string* holder) {
  // Get takes the same non-recursive mutex, so it has to finish before the lock on the next line.
  const std::filesystem::path path = Get() / ".lock";
  std::lock_guard lock(State().mutex);
  // Repeated calls in the process that holds the lock succeed without opening the file again.
  if (State().lockFd >= 0) return true;
  // O_CLOEXEC keeps a program started from this process from inheriting the descriptor and holding
  // the lock after this one exits.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    // A folder where no lock file can be made cannot hold saves either; that is reported there.
    return true;
  }
  // LOCK_NB makes the call return at once instead of waiting for the holder.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (holder) {
      char buffer[32] = {};
      const ssize_t n = ::pread(fd, buffer, sizeof(buffer) - 1, 0);
      // The text can be empty, since the holder takes the lock before it writes its pid.
      std::string pid = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      *holder = pid.empty() ? "another process" : "process " + pid;
    }
    ::close(fd);
    return false;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Truncating first removes a longer old pid: writing 77 over 12345 would otherwise leave stray
  // digits behind. The pid is only informative, so a failed write does not undo the lock.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  State().lockFd = fd;
  return true;
}

// Does nothing when no lock is held. The lock file itself stays in the folder.
void DataDirectory::Unlock() {
  std::lock_guard lock(State().mutex);
  if (State().lockFd < 0) return;
  ::close(State().lockFd);  // releases the lock
  State().lockFd = -1;
}

void DataDirectory::Reset() {
  std::lock_guard lock(State().mutex);
  State().overridePath.reset();
}

}  // namespace platform
