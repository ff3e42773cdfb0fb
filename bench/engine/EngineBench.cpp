// One engine frame over a busy scene: 10 000 components with an OnUpdate, 10 000 endless tweens
// and 10 000 waiting routines. Besides the time per Step, it counts heap allocations made during
// steady-state frames (counted by allockit) and
// reports them as the "allocs_per_frame" counter; the hot paths must keep it at zero.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>
#include <cstdlib>
#include <memory>

#include "allockit/AllocationCounter.h"
#include "platform/base/Signal.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {
// Heap allocations so far (counting starts at the first call).
unsigned long long Allocations() {
  // Callers subtract two readings, so only differences matter. The static counter is built inside
  // the first call, so a reading has to be taken before the work it is meant to cover.
  static testkit::AllocationCounter counter;
  return static_cast<unsigned long long>(counter.Count());
}
}  // namespace

namespace {

using namespace platform;

constexpr int kCount = 10000;
// Stepped before any count, so one-time work such as OnStart launching the routines stays out of
// the steady-state figure.
constexpr int kWarmupFrames = 10;
constexpr int kCountedFrames = 100;

class Ticker : public Component {
public:
  int ticks = 0;

private:
  void OnUpdate() override { ++ticks; }
};

// Keeps one routine waiting for the whole run: either resumed each frame, or parked for 1e9
// seconds, about 6e10 frames at 60 per second. Neither kind finishes during the benchmark.
class Waiter : public Component {
public:
  explicit Waiter(bool everyFrame) : _everyFrame(everyFrame) {}

private:
  void OnStart() override { StartRoutine(_everyFrame ? EveryFrame() : Long()); }
  Routine Long() { co_await WaitSeconds{1e9f}; }
  Routine EveryFrame() {
    for (;;) co_await NextFrame{};
  }
  bool _everyFrame;
};

struct BusyScene {
  Engine engine{std::make_unique<VirtualClock>(60)};

  BusyScene() {
    Scene& scene = *engine.scenes().GetActiveScene();
    for (int i = 0; i < kCount; ++i) {
      SceneObject& o = scene.CreateObject("o");
      o.AddComponent<Ticker>();
      // Even i resumes every frame and odd i sleeps, so 5 000 routines do work per frame while 5
      // 000 only have to be kept waiting.
      o.AddComponent<Waiter>(i % 2 == 0);
      // Lays the objects out on a 100 by 100 grid: i = 1234 lands at x = 34, z = 12. This comes
      // before the tween is made, because the tween's target is computed from the position set
      // here.
      o.transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
      // Durations run from 2 to 8 seconds (i % 7 is 0 to 6), which spreads the turning points of
      // the yoyo loops over different frames.
      tween::LocalMove(o.transform(), o.transform().LocalPosition() + Vec3(0, 1, 0), 2.0f + static_cast<float>(i % 7))
          .SetLoops(-1, LoopType::Yoyo)
          .SetEase(Ease::InOutSine);
    }
    engine.StepFrames(kWarmupFrames);
  }

  // Averages over a block of frames, so a single allocation in 100 frames still shows as 0.01.
  // frames must not be zero.
  double AllocationsPerFrame(int frames) {
    const unsigned long long before = Allocations();
    engine.StepFrames(frames);
    return static_cast<double>(Allocations() - before) / frames;
  }
};

// Built once: the benchmark runner calls the function several times while it sizes the run.
BusyScene& SharedScene() {
  // Held by pointer and not deleted, so the engine stays alive until the process ends and its
  // destructor does not run among the other statics.
  static BusyScene* scene = [] {
    // Read before the scene exists, so the printed figure covers construction and the warm-up
    // frames the constructor steps.
    const unsigned long long before = Allocations();
    auto* s = new BusyScene();
    std::printf("allocations while building the scene: %llu\n", Allocations() - before);
    return s;
  }();
  return *scene;
}

void BM_EngineStep(benchmark::State& state) {
  BusyScene& scene = SharedScene();
  for (auto _ : state) scene.engine.Step();
  // Counted over extra frames after the timed loop, which keeps the counting out of the measured
  // time.
  const double allocs = scene.AllocationsPerFrame(kCountedFrames);
  state.counters["allocs_per_frame"] = allocs;
  state.counters["tweens"] = static_cast<double>(TweenManager::Get().ActiveCount());
  state.counters["routines"] = static_cast<double>(scene.engine.routines().RunningCount());
  std::printf("allocs_per_frame: %.3f (over %d steady-state frames)\n", allocs, kCountedFrames);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMillisecond);

// Looping sequences with nested tweens and inserted callbacks: their sweeps must not allocate
// either once running.
void BM_SequenceStep(benchmark::State& state) {
  Engine engine{std::make_unique<VirtualClock>(60)};
  Scene& scene = *engine.scenes().GetActiveScene();
  int calls = 0;
  for (int i = 0; i < 2000; ++i) {
    Transform& t = scene.CreateObject("s").transform();
    tween::NewSequence()
        .Append(tween::Scale(t, 1.25f, 0.4f))
        .Join(tween::LocalMoveY(t, 1, 0.2f))
        .InsertCallback(0.1f, [&calls] { ++calls; })
        .AppendInterval(0.1f)
        .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
  }
  engine.StepFrames(kWarmupFrames);
  for (auto _ : state) engine.Step();
  const unsigned long long before = Allocations();
  engine.StepFrames(kCountedFrames);
  const double allocs = static_cast<double>(Allocations() - before) / kCountedFrames;
  state.counters["allocs_per_frame"] = allocs;
  // calls includes callbacks from the warm-up, timed and counted frames, so it varies with the
  // iteration count the runner picks.
  std::printf("sequences: allocs_per_frame: %.3f, callbacks run: %d\n", allocs, calls);
}
BENCHMARK(BM_SequenceStep)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- against plain loops ------------------------------------------------------------------
// Each engine service next to the plain code doing the same work, timed alike in this run: the
// best of several batches, in ns per handler call, tween or routine.

namespace {

constexpr int kItems = 10000;
constexpr int kBatches = 7;

// Times whole batches and keeps the fastest, since interference from other work only adds time.
// With 10 000 items and 50 calls a batch covers 500 000 items, so a 1 ms batch gives 2 ns per
// item. itemsPerCall must match what f really processes.
template <class F>
double BestNsPerItem(int itemsPerCall, int calls, F&& f) {
  double best = 1e300;
  for (int b = 0; b < kBatches; ++b) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, ns / (static_cast<double>(calls) * itemsPerCall));
  }
  return best;
}

// A ratio above 1 means the engine service is slower than its baseline.
void PrintRatio(const char* what, double ours, double plain, const char* baseline) {
  std::printf("%-16s %7.2f ns, %-44s %7.2f ns, ratio %.2f\n", what, ours, baseline, plain, ours / plain);
}

void EventRaises() {
  long sum = 0;
  Signal<int> signal;
  std::vector<std::function<void(int)>> plain;
  for (int i = 0; i < kItems; ++i) {
    // Both sides get the same lambda with its own captured i, so the difference measured is the
    // cost of dispatch.
    signal.Subscribe([&sum, i](int v) { sum += v ^ i; });
    plain.emplace_back([&sum, i](int v) { sum += v ^ i; });
  }
  int arg = 0;
  const double ours = BestNsPerItem(kItems, 50, [&] { signal.Raise(++arg); });
  const double base = BestNsPerItem(kItems, 50, [&] {
    ++arg;
    for (auto& f : plain) f(arg);
  });
  // Makes the sum count as used, so the compiler cannot discard the handlers' work.
  benchmark::DoNotOptimize(sum);
  PrintRatio("event raise", ours, base, "vector of std::function called in a loop");
}

void TweenUpdates() {
  Engine engine{std::make_unique<VirtualClock>(60)};
  std::vector<float> values(kItems), plainValues(kItems);
  for (int i = 0; i < kItems; ++i) {
    // The tween's lambdas keep this raw pointer, so values must not be resized after this point.
    float* v = &values[static_cast<size_t>(i)];
    tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + static_cast<float>(i % 7))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  }
  engine.Step();
  TweenManager& tweens = TweenManager::Get();
  // Calls the tween phase directly, leaving the rest of the engine frame out of the time. The full
  // Step above comes first, so the tweens have already been through one frame.
  const double ours = BestNsPerItem(kItems, 50, [&] { tweens.OnTweenPhase(); });

  struct Plain {
    float from = 0, to = 1, duration, elapsed = 0;
  };
  std::vector<Plain> plain(kItems);
  for (int i = 0; i < kItems; ++i) plain[static_cast<size_t>(i)].duration = 1.0f + static_cast<float>(i % 7);
  const float dt = 1.0f / 60.0f;
  const double base = BestNsPerItem(kItems, 50, [&] {
    for (size_t i = 0; i < plain.size(); ++i) {
      Plain& p = plain[i];
      p.elapsed += dt;
      // Folds elapsed time into one there-and-back cycle. With duration 2, elapsed 5 gives cycle 1
      // and t = 0.5 going out; elapsed 3.5 gives cycle 3.5 and t = 2 - 1.75 = 0.25 coming back.
      const float cycle = std::fmod(p.elapsed, 2 * p.duration);
      const float t = cycle < p.duration ? cycle / p.duration : 2 - cycle / p.duration;  // yoyo
      plainValues[i] = p.from + (p.to - p.from) * Evaluate(Ease::InOutSine, t);
    }
  });
  benchmark::DoNotOptimize(values.data());
  benchmark::DoNotOptimize(plainValues.data());
  PrintRatio("tween update", ours, base, "the same yoyo and ease in a loop");
}

// The coroutine keeps the reference across suspensions, so the counter must stay in place for as
// long as the routine can be resumed.
Routine CountEveryFrame(long& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame{};
  }
}

void RoutineResumes() {
  Engine engine{std::make_unique<VirtualClock>(60)};
  std::vector<long> counters(kItems), plain(kItems);
  for (int i = 0; i < kItems; ++i) engine.routines().Start(CountEveryFrame(counters[static_cast<size_t>(i)]), ObjectId{});
  engine.Step();
  uint64_t frame = 1;
  const double ours = BestNsPerItem(kItems, 50, [&] {
    // Each pass hands over a higher frame number, starting at 2, so the routines waiting on
    // NextFrame see a new frame without a full engine Step.
    engine.routines().SetClock(0, 0, ++frame, 0);
    engine.routines().ResumeFrameWaits();
  });
  const double base = BestNsPerItem(kItems, 50, [&] {
    for (long& c : plain) ++c;
    benchmark::ClobberMemory();
  });
  benchmark::DoNotOptimize(counters.data());
  PrintRatio("routine resume", ours, base, "a plain counter per routine in a loop");
}

}  // namespace

int main(int argc, char** argv) {
  // The comparisons run before the command line is read, so benchmark flags such as a filter do
  // not affect them, and they print even when an unknown argument then ends the program with 1.
  EventRaises();
  TweenUpdates();
  RoutineResumes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
