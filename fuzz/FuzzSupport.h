#pragma once
// Shared set-up of the fuzz targets: a quiet log and a private, empty data and assets folder.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/DataDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"

namespace fuzz {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("gunner-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "data");
    std::filesystem::create_directories(path / "assets");
    platform::Log::SetStderrSink(false);
    platform::DataDirectory::Set(path / "data");
    platform::SettingsAssets::SetRoot(path / "assets");
    return path;
  }();
  return folder;
}

}  // namespace fuzz
