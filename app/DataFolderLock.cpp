#include "app/DataFolderLock.h"

#include <ostream>
#include <string>

#include "platform/base/DataDirectory.h"

namespace app {

std::optional<DataFolderLock> DataFolderLock::Take(std::ostream& err) {
  std::string holder, problem;
  if (!platform::DataDirectory::TryLock(&holder, &problem)) {
    const std::string folder = platform::DataDirectory::Get().string();
    if (!problem.empty()) {
      // Without the lock nothing keeps a second run out of this folder: stop as if it were in use.
      err << "gunner: the data folder " << folder << " cannot be locked for this run: " << problem
          << "; remove it or give this run another --data-dir\n";
    } else {
      err << "gunner: the data folder " << folder << " is in use by another run (" << holder
          << "); close it or give this run another --data-dir\n";
    }
    return std::nullopt;
  }
  return DataFolderLock();
}

DataFolderLock::~DataFolderLock() {
  if (_held) platform::DataDirectory::Unlock();
}

}  // namespace app
