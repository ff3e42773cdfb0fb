#pragma once
// Writes mono 16-bit PCM WAV files as samples arrive; the header's sizes are filled in by Close
// (and by the destructor). A file stops growing at kMaxWavSeconds of sound (logged once).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::audio {

inline constexpr double kMaxWavSeconds = 3 * 3600.0;

class WavWriter {
public:
  WavWriter() = default;
  ~WavWriter() { Close(); }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::filesystem::path& path, int sampleRate, std::string* error);
  // Samples in [-1, 1] (clamped).
  void Write(const float* samples, int count);
  void Close();
  bool IsOpen() const { return _file != nullptr; }
  std::uint64_t SamplesWritten() const { return _samples; }

private:
  void WriteHeader();
  std::FILE* _file = nullptr;
  int _sampleRate = 44100;
  std::uint64_t _samples = 0;
  std::uint64_t _maxSamples = 0;
  bool _fullLogged = false;
};

// Reads a mono 16-bit PCM WAV file written by WavWriter (for tests and tools): false when it is not one.
bool ReadWav(const std::filesystem::path& path, int& sampleRate, std::vector<std::int16_t>& samples);

}  // namespace platform::audio
