#pragma once
// A disk that fills up: every call goes to the operating system, but the writes made through
// this layer together take at most `capacity` bytes. The write that crosses the limit stores only
// what fits and reports that short count, as a file system does; every later write fails with
// ENOSPC until the layer is given more room. Safe to use from the save writer's thread.

#include <cerrno>
#include <cstddef>
#include <mutex>

#include "platform/base/FileLayer.h"

namespace testkit {

class FullDiskLayer : public platform::FileLayer {
public:
  explicit FullDiskLayer(std::size_t capacity) : _capacity(capacity) {}

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    std::lock_guard lock(_mutex);
    const std::size_t room = _capacity - _used;
    if (size > 0 && room == 0) {
      ++_refused;
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = size < room ? size : room;
    const ssize_t written = platform::FileLayer::Write(fd, data, n);
    if (written > 0) _used += static_cast<std::size_t>(written);
    return written;
  }

  void Grow(std::size_t bytes) {
    std::lock_guard lock(_mutex);
    _capacity += bytes;
  }
  std::size_t Used() const {
    std::lock_guard lock(_mutex);
    return _used;
  }
  // Writes that found no room at all.
  int Refused() const {
    std::lock_guard lock(_mutex);
    return _refused;
  }

private:
  mutable std::mutex _mutex;
  std::size_t _capacity;
  std::size_t _used = 0;
  int _refused = 0;
};

}  // namespace testkit
