#pragma once
// The browser's persistent storage under the data folder: Emscripten's IDBFS, a file system in
// memory that is copied to and from IndexedDB. The files are written as on the desktop (through
// the crash-safe writer over the file layer); this layer notes each file that changed, and
// Commit() copies the changes to IndexedDB, one copy at a time (a change made during a copy is
// copied by the next one). Mount() loads the stored folder before the game starts.

#include <functional>
#include <string>

#include "platform/base/FileLayer.h"

namespace platform {

class WebStorage final : public FileLayer {
public:
  // Mounts `folder` on IDBFS and loads what IndexedDB holds of it; `ready` runs once it is loaded
  // (with an empty message) or could not be (the folder then starts empty).
  static void Mount(const std::string& folder, std::function<void(const std::string& error)> ready);
  // The layer in use by the file functions while it is installed.
  static WebStorage& Get();

  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;

  bool Changed() const { return _changed; }
  // Copies the changes to IndexedDB (nothing when nothing changed); `force` copies anyway.
  void Commit(bool force = false);
  // Copies finished, for the page to read.
  static int CommitCount();

private:
  bool _changed = false;
};

}  // namespace platform
