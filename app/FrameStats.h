#pragma once
// Frame statistics of a window run, for its summary line: frames per second, the frame time
// (start of one frame to the start of the next, pacing included) and the work time (step and
// render, without the wait) as median and 99th percentile, and draws and triangles per frame.
// The first seconds of a run (start-up, the first scene loads) are left out. Times go into
// fixed histograms of 0.05 ms bins, so a run of any length records in bounded memory.

#include <array>
#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace app {

class FrameStats {
public:
  static constexpr double kWarmupSeconds = 2;

  // At the top of every frame.
  void BeginFrame();
  // After the frame was drawn, with what it drew.
  void EndFrame(int draws, long triangles);
  // Adds "fps", "frameMs", "workMs", "draws" and "triangles" (nothing before any frame counted).
  void AddTo(nlohmann::ordered_json& summary) const;

  long CountedFrames() const { return _frames; }

  static constexpr double kBinMs = 0.05;
  static constexpr int kBins = 8000;  // up to 400 ms; longer frames land in the last bin

  // Durations in ms, in bins of kBinMs (negative ones count as 0).
  struct Histogram {
    std::array<uint32_t, kBins> bins{};
    long count = 0;
    void Add(double ms);
    // The upper edge of the bin holding the p-quantile (0 < p <= 1); 0 when empty.
    double Percentile(double p) const;
  };

private:
  using Clock = std::chrono::steady_clock;

  bool _started = false;
  Clock::time_point _runStart, _frameStart, _firstCounted, _lastCounted;
  Histogram _frame, _work;
  long _frames = 0;
  long long _draws = 0, _triangles = 0;
  int _maxDraws = 0;
};

}  // namespace app
