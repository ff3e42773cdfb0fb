/*
 * Passes whole-file calls to the storage that is current at that moment and remembers how the last
 * read ended.
 */
#include "platform/base/FileSystem.h"

namespace platform {

namespace {
// One per thread, so a read elsewhere cannot change the reason between ReadFile and
// LastReadFailure.
thread_local ReadFailure lastReadFailure = ReadFailure::kNone;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error) {
  return Storage::Current().WriteAtomic(path, content, error);
}

void RemoveStaleTemporaries(const std::filesystem::path& path) { Storage::Current().RemoveStaleTemporaries(path); }

bool ReadFile(const std::filesystem::path& path, std::string& content, std::string* error, std::size_t maxBytes) {
  return Storage::Current().Read(path, content, error, maxBytes, &lastReadFailure);
}

ReadFailure LastReadFailure() { return lastReadFailure; }

}  // namespace platform
