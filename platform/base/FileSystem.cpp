#include "platform/base/FileSystem.h"

#include "platform/base/FileLayer.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int errorNumber) {
  std::string text(what);
  text += " '";
  text += path.string();
  text += "': ";
  text += std::strerror(errorNumber);
  return text;
}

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

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));
  return temp;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (path.empty() || !path.has_filename()) return fail("cannot write a file without a name: '" + path.string() + "'");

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
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TempPathFor(path);
    fd = layer.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST && attempt < 10) continue;  // a name left by an earlier process
    if (fd < 0) return fail(Describe("cannot create", temp, errno));
    layer.Flock(fd, LOCK_EX);
    struct stat opened {}, named {};
    const bool same = layer.Fstat(fd, &opened) == 0 && layer.Stat(temp.c_str(), &named) == 0 &&
                      opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
    if (!same) {
      layer.Close(fd);
      fd = -1;
      if (attempt == 10) return fail("cannot keep a temporary file next to '" + path.string() + "'");
    }
  }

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
  const int dirFd = layer.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd >= 0) {
    FileLayer::Current().Fsync(dirFd);
    FileLayer::Current().Close(dirFd);
  }
  return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".tmp-";
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::error_code ec;
  std::filesystem::directory_iterator it(directory, ec);
  if (ec) return;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    FileLayer& layer = FileLayer::Current();
    const int fd = layer.Open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) continue;
    // A writer holds its file locked from creation to rename; a free lock means a dead writer.
    if (layer.Flock(fd, LOCK_EX | LOCK_NB) == 0) layer.Unlink(entry.path().c_str());
    layer.Close(fd);
  }
}

namespace {
thread_local ReadFailure lastReadFailure = ReadFailure::kNone;
}

ReadFailure LastReadFailure() { return lastReadFailure; }

bool ReadFile(const std::filesystem::path& path, std::string& content, std::string* error, std::size_t maxBytes) {
  auto fail = [&](ReadFailure failure, std::string message) {
    lastReadFailure = failure;
    if (error) *error = std::move(message);
    return false;
  };
  auto tooLarge = [&] {
    return fail(ReadFailure::kTooLarge,
                fmt::format("'{}' is larger than the limit of {} bytes", path.string(), maxBytes));
  };
  // O_NONBLOCK: opening a FIFO without a writer must not wait.
  const int fd = FileLayer::Current().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    const int saved = errno;
    const ReadFailure failure = saved == ENOENT || saved == ENOTDIR ? ReadFailure::kMissing
                                : saved == EACCES || saved == EPERM ? ReadFailure::kDenied
                                                                    : ReadFailure::kOther;
    return fail(failure, Describe("cannot open", path, saved));
  }
  struct stat info {};
  if (FileLayer::Current().Fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    FileLayer::Current().Close(fd);
    return fail(ReadFailure::kNotRegular, "'" + path.string() + "' is not a regular file");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    FileLayer::Current().Close(fd);
    return tooLarge();
  }
  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > maxBytes) {
        FileLayer::Current().Close(fd);
        return tooLarge();
      }
      text.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, text.size() * 2)));
    }
    const ssize_t got = FileLayer::Current().Read(fd, text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      FileLayer::Current().Close(fd);
      return fail(saved == EACCES ? ReadFailure::kDenied : ReadFailure::kOther, Describe("cannot read", path, saved));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  FileLayer::Current().Close(fd);
  if (used > maxBytes) return tooLarge();
  text.resize(used);
  content = std::move(text);
  lastReadFailure = ReadFailure::kNone;
  return true;
}

}  // namespace platform
