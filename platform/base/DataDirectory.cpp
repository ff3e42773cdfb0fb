#include "platform/base/DataDirectory.h"

#include "platform/base/Log.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

bool DataDirectory::TryLock(std::string* holder, std::string* problem) {
  const std::filesystem::path path = Get() / ".lock";
  std::lock_guard lock(State().mutex);
  if (State().lockFd >= 0) return true;
  auto refuse = [&](std::string why) {
    if (problem) *problem = "'" + path.string() + "' " + why;
    return false;
  };
  // O_NOFOLLOW: a link (dangling or not) is refused, never followed; O_NONBLOCK: a FIFO does not
  // wait for a reader. Nothing is truncated at open: the file is checked first.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int saved = errno;
    if (saved == ELOOP) return refuse("is a symbolic link, not a lock file");
    if (saved == EISDIR) return refuse("is a folder, not a lock file");
    return refuse(std::string("cannot be opened: ") + std::strerror(saved));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse("is not a regular file");
  }
  if (info.st_nlink != 1) {
    // Another name of the same file: writing the pid here would write into that file too.
    ::close(fd);
    return refuse("has other names (a hard link), not a lock file of its own");
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int saved = errno;
    if (saved != EWOULDBLOCK) {
      ::close(fd);
      return refuse(std::string("cannot be locked: ") + std::strerror(saved));
    }
    if (holder) {
      char buffer[32] = {};
      const ssize_t n = ::pread(fd, buffer, sizeof(buffer) - 1, 0);
      std::string pid = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
      while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
      const bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
      *holder = digits ? "process " + pid : "another process";
    }
    ::close(fd);
    return false;
  }
  const std::string pid = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  State().lockFd = fd;
  return true;
}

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
