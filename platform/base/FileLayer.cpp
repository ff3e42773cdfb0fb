/*
 * Forwards file calls to the operating system by default and holds the one pointer that decides
 * which layer callers get. Current() reads that pointer anew each time, so Install() takes effect
 * from the next Current(), while a reference fetched earlier still leads to the old layer. Null
 * selects systemLayer.
 */
#include "platform/base/FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
FileLayer systemLayer;
std::atomic<FileLayer*> installed{nullptr};
}  // namespace

int FileLayer::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileLayer::Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
ssize_t FileLayer::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileLayer::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int FileLayer::Stat(const char* path, struct stat* info) { return ::stat(path, info); }
int FileLayer::Fsync(int fd) { return ::fsync(fd); }
int FileLayer::Close(int fd) { return ::close(fd); }
int FileLayer::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileLayer::Unlink(const char* path) { return ::unlink(path); }
int FileLayer::Flock(int fd, int operation) { return ::flock(fd, operation); }
ssize_t FileLayer::Pread(int fd, void* data, std::size_t size, off_t offset) { return ::pread(fd, data, size, offset); }
int FileLayer::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

FileLayer& FileLayer::Current() {
  FileLayer* layer = installed.load(std::memory_order_acquire);
  return layer ? *layer : systemLayer;
}

// The release store pairs with the acquire load in Current(): a thread that sees the new pointer
// also sees the layer as it was before Install().
void FileLayer::Install(FileLayer* layer) { installed.store(layer, std::memory_order_release); }

}  // namespace platform
