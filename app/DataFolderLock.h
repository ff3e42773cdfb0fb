#pragma once
// One run of the game per data folder: a second run on a folder in use says so and stops, so
// two runs never write the same records. A lock that cannot be taken (something other than a
// plain lock file at .lock) stops the run the same way.

#include <iosfwd>
#include <optional>

namespace app {

class DataFolderLock {
public:
  // The lock, or nothing after writing why to `err`.
  static std::optional<DataFolderLock> Take(std::ostream& err);
  DataFolderLock(DataFolderLock&& other) noexcept : _held(other._held) { other._held = false; }
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  ~DataFolderLock();

private:
  DataFolderLock() = default;
  bool _held = true;
};

}  // namespace app
