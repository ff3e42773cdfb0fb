#pragma once

// The system calls under the device disk's storage (PosixStorage.h: the whole-file reader, the
// crash-safe writer, the analytics file's appends, the data folder's lock). The default layer is
// the operating system; a test installs another one to fail chosen calls, to model a power loss
// or a full disk.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

class FileLayer {
public:
  virtual ~FileLayer() = default;

  // Each call behaves as its POSIX namesake: -1 with errno set on failure.
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* data, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fstat(int fd, struct stat* info);
  virtual int Stat(const char* path, struct stat* info);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);
  virtual int Flock(int fd, int operation);
  virtual ssize_t Pread(int fd, void* data, std::size_t size, off_t offset);
  virtual int Ftruncate(int fd, off_t length);

  static FileLayer& Current();
  // Installs `layer`; null puts the operating system back. The caller keeps it alive meanwhile.
  static void Install(FileLayer* layer);
};

}  // namespace platform
