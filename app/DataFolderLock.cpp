/*
 * Takes the lock on the current data folder and gives it back when the object holding it is
 * destroyed.
 */
#include "app/DataFolderLock.h"

#include <ostream>
#include <string>

#include "platform/base/DataDirectory.h"

namespace app {

std::optional<DataFolderLock> DataFolderLock::Take(std::ostream& err) {
  std::string holder;
  if (!platform::DataDirectory::TryLock(&holder)) {
    err << "gunner: the data folder " << platform::DataDirectory::Get().string() << " is in use by another run ("
        << holder << "); close it or give this run another --data-dir\n";
    return std::nullopt;
  }
  // Moving the temporary into the optional clears its _held, so its destructor does not unlock.
  return DataFolderLock();
}

DataFolderLock::~DataFolderLock() {
  if (_held) platform::DataDirectory::Unlock();
}

}  // namespace app
