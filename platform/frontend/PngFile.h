#pragma once
// PNG files of RGBA pixels (stb). Rows are top-down in memory, as in the file; FlipRows turns
// OpenGL's bottom-up read-back into that order.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/frontend/BuiltinSprites.h"

namespace platform {

class PngFile {
public:
  static void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels = 4);
  // False (and logged) when the file cannot be written; a missing parent folder is created.
  static bool Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);
  // False (and logged) when the file is missing or not an image.
  static bool Read(const std::filesystem::path& file, SpriteImage& out);
};

}  // namespace platform
