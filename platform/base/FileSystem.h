#pragma once

// Whole-file reads and crash-safe writes.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes a temporary file next to `path`, flushes it to disk, renames it over `path` and flushes
// the directory, so readers see either the old or the new content. Creates parent directories.
// On failure returns false, removes the temporary file and describes the failure in `error`.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content, std::string* error);

// Reads a whole file. Returns false (and describes why in `error`) when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& content, std::string* error);

}  // namespace platform
