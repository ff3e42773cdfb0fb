#pragma once
// The browser's persistent storage under the data folder: Emscripten's IDBFS, a file system in
// memory that is copied to and from IndexedDB. The files are written as on the desktop (the POSIX
// storage over Emscripten's file system); a MirroredStorage over it is installed as the storage,
// notes every change and copies the changes to IndexedDB at the frame's idle time, one copy at a
// time (a change made during a copy is copied by the next one). Mount() loads the stored folder
// before the game starts.

#include <functional>
#include <string>

namespace platform {

class WebStorage {
public:
  // Mounts `folder` on IDBFS, installs the storage and loads what IndexedDB holds of the folder;
  // `ready` runs once it is loaded (with an empty message) or could not be (the folder then
  // starts empty).
  static void Mount(const std::string& folder, std::function<void(const std::string& error)> ready);
  // Copies finished, for the page to read.
  static int CommitCount();
};

}  // namespace platform
