#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace platform::testing {

// A fresh folder under the system temp directory, removed with its contents on destruction.
class TempDirectory {
public:
  TempDirectory() {
    std::random_device device;
    _path = std::filesystem::temp_directory_path() / ("gunner-base-test-" + std::to_string(device()));
    std::filesystem::create_directories(_path);
  }
  ~TempDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }

private:
  std::filesystem::path _path;
};

}  // namespace platform::testing
