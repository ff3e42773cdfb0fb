/*
 * Times window frames through two calls per frame. BeginFrame closes the previous frame's interval
 * and opens the next, while EndFrame records the work done since that start. Both leave out frames
 * that began during the warm-up, and AddTo turns the totals into summary fields.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Round3(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

void FrameStats::Histogram::Add(double ms) {
  // 16.67 ms falls in bin 333, reported later as its upper edge, 16.7. The cap is applied before
  // the cast, so a huge duration cannot give an index out of range.
  const double bin = std::floor(std::max(0.0, ms) / kBinMs);
  bins[static_cast<size_t>(std::min(bin, static_cast<double>(kBins - 1)))]++;
  ++count;
}

double FrameStats::Histogram::Percentile(double p) const {
  if (count == 0) return 0;
  // The rank of the wanted sample, counted from 1: p 0.99 of 250 samples gives 247.5, rounded up
  // to the 248th.
  const long rank = std::max(1L, static_cast<long>(std::ceil(p * static_cast<double>(count))));
  long seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins[static_cast<size_t>(i)];
    if (seen >= rank) return (i + 1) * kBinMs;
  }
  return kBins * kBinMs;
}

void FrameStats::BeginFrame() {
  const Clock::time_point now = Clock::now();
  if (!_started) {
    _started = true;
    _runStart = now;
  } else if (Ms(_frameStart - _runStart) >= kWarmupSeconds * 1000) {
    // The frame that began at _frameStart has ended now.
    _frame.Add(Ms(now - _frameStart));
    if (_frame.count == 1) _firstCounted = _frameStart;
    _lastCounted = now;
  }
  _frameStart = now;
}

void FrameStats::EndFrame(int draws, long triangles) {
  // Relies on BeginFrame having set _frameStart for this same frame.
  if (Ms(_frameStart - _runStart) < kWarmupSeconds * 1000) return;
  _work.Add(Ms(Clock::now() - _frameStart));
  ++_frames;
  _draws += draws;
  _triangles += triangles;
  _maxDraws = std::max(_maxDraws, draws);
}

void FrameStats::AddTo(nlohmann::ordered_json& summary) const {
  // _frame can be one behind _frames, because a frame's interval is closed only by the next
  // BeginFrame; both need a sample.
  if (_frames == 0 || _frame.count == 0) return;
  const double seconds = Ms(_lastCounted - _firstCounted) / 1000;
  summary["fps"] = Round3(seconds > 0 ? static_cast<double>(_frame.count) / seconds : 0);
  summary["frameMs"] = {{"median", Round3(_frame.Percentile(0.5))}, {"p99", Round3(_frame.Percentile(0.99))}};
  summary["workMs"] = {{"median", Round3(_work.Percentile(0.5))}, {"p99", Round3(_work.Percentile(0.99))}};
  summary["draws"] = Round3(static_cast<double>(_draws) / static_cast<double>(_frames));
  summary["maxDraws"] = _maxDraws;
  summary["triangles"] = Round3(static_cast<double>(_triangles) / static_cast<double>(_frames));
}

}  // namespace app
