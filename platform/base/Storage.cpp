/*
 * Hands out one process-wide storage, the installed one or else the device's disk.
 */
#include "platform/base/Storage.h"

#include <atomic>

#include "platform/base/PosixStorage.h"

namespace platform {

namespace {
std::atomic<Storage*> installed{nullptr};

Storage& DeviceDisk() {
  static PosixStorage disk;
  return disk;
}
}  // namespace

Storage& Storage::Current() {
  // Acquire pairs with the release in Install, so a thread that sees the pointer also sees the
  // storage built.
  Storage* storage = installed.load(std::memory_order_acquire);
  return storage ? *storage : DeviceDisk();
}

void Storage::Install(Storage* storage) { installed.store(storage, std::memory_order_release); }

}  // namespace platform
