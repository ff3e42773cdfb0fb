#pragma once

// Whole-file reads and crash-safe writes in the installed storage (Storage.h), for the callers
// that need nothing else of it.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Storage.h"

namespace platform {

// Storage::Current().WriteAtomic: readers see either the old or the new content. Creates parent
// directories. On failure returns false and describes the failure in `error`.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error);

// Storage::Current().RemoveStaleTemporaries.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Storage::Current().Read; LastReadFailure() then says why it failed (on this thread).
bool ReadFile(const std::filesystem::path& path, std::string& content, std::string* error,
              std::size_t maxBytes = kMaxReadFileBytes);

// What ReadFile found when it failed; kNone after a success.
ReadFailure LastReadFailure();

}  // namespace platform
