#pragma once

// Whole-file reads and crash-safe writes, through the installed FileLayer.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes a temporary file next to `path`, flushes it to disk, renames it over `path` and flushes
// the directory, so readers see either the old or the new content. Creates parent directories.
// The temporary file is named "<path>.tmp-<process>-<counter>" and holds an advisory lock
// (flock) while it exists, so a clean-up in another process leaves it alone.
// On failure returns false, removes the temporary file and describes the failure in `error`.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error);

// The largest file ReadFile takes unless told otherwise (saves, preferences, settings assets).
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{16} << 20;

// Removes the temporary files a crashed writer left for `path`: only those no live process holds
// locked, so another run's write in progress keeps its file.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Reads a whole regular file of at most `maxBytes` bytes. Returns false (and describes why in
// `error`) when it cannot be read, is not a regular file (a folder, a FIFO, a device: nothing
// blocks or reads without end) or is larger than `maxBytes`.
bool ReadFile(const std::filesystem::path& path, std::string& content, std::string* error,
              std::size_t maxBytes = kMaxReadFileBytes);

// What ReadFile found when it failed; kNone after a success.
enum class ReadFailure { kNone, kMissing, kDenied, kNotRegular, kTooLarge, kOther };
ReadFailure LastReadFailure();

}  // namespace platform
