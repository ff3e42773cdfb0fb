#include "platform/base/FileSystem.h"

#include "platform/base/FileLayer.h"

#include <fcntl.h>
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
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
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

  const std::filesystem::path temp = TempPathFor(path);
  const int fd = FileLayer::Current().Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Describe("cannot create", temp, errno));

  if (!WriteAll(fd, content) || FileLayer::Current().Fsync(fd) != 0) {
    const int saved = errno;
    FileLayer::Current().Close(fd);
    FileLayer::Current().Unlink(temp.c_str());
    return fail(Describe("cannot write", temp, saved));
  }
  if (FileLayer::Current().Close(fd) != 0) {
    const int saved = errno;
    FileLayer::Current().Unlink(temp.c_str());
    return fail(Describe("cannot close", temp, saved));
  }
  if (FileLayer::Current().Rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    FileLayer::Current().Unlink(temp.c_str());
    return fail(Describe("cannot replace", path, saved));
  }
  const int dirFd = FileLayer::Current().Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dirFd >= 0) {
    FileLayer::Current().Fsync(dirFd);
    FileLayer::Current().Close(dirFd);
  }
  return true;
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
    return fail(ReadFailure::kTooLarge, "'" + path.string() + "' is larger than the limit of " +
                                            std::to_string(maxBytes) + " bytes");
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
