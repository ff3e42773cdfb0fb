/*
 * Moves 8-bit images between memory and PNG files through the stb libraries, and turns their row
 * order over. Write and Read work on tightly packed RGBA and report failure by a log line and a
 * false result.
 */
#include "platform/frontend/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/base/Log.h"

namespace platform {

void PngFile::FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
  const size_t stride = static_cast<size_t>(width) * channels;
  if (pixels.size() < stride * height) return;
  // Swaps rows in place from both ends towards the middle; with 5 rows, 0 and 4 then 1 and 3 trade
  // places and row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
}

bool PngFile::Write(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // The encoder trusts the given size, so a short buffer would be read past its end: 2 x 2 pixels
  // need 16 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("PNG \"" + file.string() + "\": no pixels to write");
    return false;
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    // An error here is not reported by itself; if the folder is really missing, the write below
    // fails and logs it.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("PNG \"" + file.string() + "\": the file cannot be written");
    return false;
  }
  return true;
}

bool PngFile::Read(const std::filesystem::path& file, SpriteImage& out) {
  int width = 0, height = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so `channels`, the file's
  // own count, is not needed.
  stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    Log::Error("PNG \"" + file.string() + "\": cannot be read (" + std::string(stbi_failure_reason()) + ")");
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace platform
