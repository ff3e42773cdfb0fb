/*
 * Streams float samples into a mono 16-bit WAV file and reads such files back. Opening writes a
 * header with a data size of zero, samples are then appended in blocks, and closing writes the
 * header again with the final count. Numbers are put together byte by byte, lowest first, so the
 * layout does not depend on the machine's byte order.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

namespace platform::audio {
namespace {

void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
std::uint32_t Get32(const unsigned char* p) {
  // The top byte is widened to unsigned before its shift, since a value of 128 or more would not
  // fit a signed int there.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string* error) {
  // A file still open is finished first, so it gets its real sizes before the handle is replaced.
  Close();
  _file = std::fopen(path.c_str(), "wb");
  if (!_file) {
    if (error) *error = std::string("cannot be written: ") + std::strerror(errno);
    return false;
  }
  _sampleRate = sampleRate;
  _samples = 0;
  // At 44100 Hz this is 476280000 samples, or 952560000 bytes, which fits the header's 32-bit
  // sizes.
  _maxSamples = static_cast<std::uint64_t>(kMaxWavSeconds * sampleRate);
  _fullLogged = false;
  WriteHeader();
  return true;
}

void WavWriter::WriteHeader() {
  std::array<unsigned char, 44> h{};
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(_samples * 2);
  std::memcpy(&h[0], "RIFF", 4);
  // This size counts what follows it: the 36 header bytes left plus the data. 1000 samples give
  // 2036 here and 2000 in the data size.
  Put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(&h[16], 16);
  Put16(&h[20], 1);  // PCM
  Put16(&h[22], 1);  // mono
  Put32(&h[24], static_cast<std::uint32_t>(_sampleRate));
  Put32(&h[28], static_cast<std::uint32_t>(_sampleRate * 2));
  Put16(&h[32], 2);
  Put16(&h[34], 16);
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], dataBytes);
  std::fseek(_file, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), _file);
  // Back to the end, so that the samples written next follow the header or the earlier samples
  // instead of overwriting them.
  std::fseek(_file, 0, SEEK_END);
}

void WavWriter::Write(const float* samples, int count) {
  if (!_file || count <= 0) return;
  std::array<unsigned char, 2048> bytes;
  int done = 0;
  while (done < count) {
    if (_samples >= _maxSamples) {
      if (!_fullLogged) Log::Warning("[Audio] The sound file is full; the rest of the run is not written");
      _fullLogged = true;
      return;
    }
    // A block is limited by the samples left, by the 1024 that fit the buffer and by the room left
    // in the file, so the limit is met exactly.
    const int n = static_cast<int>(std::min<std::uint64_t>({static_cast<std::uint64_t>(count - done), bytes.size() / 2,
                                                            _maxSamples - _samples}));
    for (int i = 0; i < n; ++i) {
      const float s = std::clamp(samples[done + i], -1.0f, 1.0f);
      // Full scale maps to 32767 and -32767. Going through int16 first keeps the sign bits when
      // the value becomes unsigned.
      Put16(&bytes[static_cast<size_t>(2 * i)], static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
    std::fwrite(bytes.data(), 1, static_cast<size_t>(2 * n), _file);
    _samples += static_cast<std::uint64_t>(n);
    done += n;
  }
}

void WavWriter::Close() {
  if (!_file) return;
  WriteHeader();
  std::fclose(_file);
  _file = nullptr;
}

bool ReadWav(const std::filesystem::path& path, int& sampleRate, std::vector<std::int16_t>& samples) {
  std::string content;
  if (!ReadFile(path, content, nullptr, std::size_t{1} << 30) || content.size() < 44) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(content.data());
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVEfmt ", 8) != 0 || Get16(p + 20) != 1 ||
      Get16(p + 22) != 1 || Get16(p + 34) != 16 || std::memcmp(p + 36, "data", 4) != 0)
    return false;
  sampleRate = static_cast<int>(Get32(p + 24));
  // The header's size is trusted only up to the bytes present, so a file cut short yields the
  // samples it has; an odd last byte is dropped.
  const std::size_t bytes = std::min<std::size_t>(Get32(p + 40), content.size() - 44);
  samples.resize(bytes / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(Get16(p + 44 + 2 * i));
  return true;
}

}  // namespace platform::audio
