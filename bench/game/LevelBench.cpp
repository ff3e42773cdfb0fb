// A running level, headless: frame cost and heap allocations per frame once the level plays
// (zombies walking, the gunner firing pooled bullets), with allocations counted by allockit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "allockit/AllocationCounter.h"
#include "content/scenes/GameContent.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"


static void BM_LevelFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "gunner-bench-level";
  std::filesystem::remove_all(data);
  platform::DataDirectory::Set(data);
  platform::SettingsAssets::SetRoot(std::filesystem::path(GUNNER_SOURCE_DIR) / "assets");
  platform::Log::SetStderrSink(false);
  platform::Engine engine(std::make_unique<platform::VirtualClock>(60));
  content::BootGame();
  engine.StepSeconds(1.0);
  platform::Input::InjectDown(0, {270, 900});
  engine.StepFrames(2);
  platform::Input::InjectUp(0);
  engine.StepSeconds(6.0);  // the first zombies are out, the gunner fires

  // Spawning a zombie or a floating text instantiates a template and allocates; the frames in
  // between must not.
  long frames = 0, framesAllocating = 0;
  testkit::AllocationCounter counter;
  for (auto _ : state) {
    const int before = counter.Count();
    engine.Step();
    ++frames;
    framesAllocating += counter.Count() != before;
  }
  const int allocations = counter.Stop();
  const double perFrame = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame"] = perFrame;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  std::printf("level frames: %ld, heap allocations per frame: %.3f, frames that allocate: %ld\n", frames, perFrame,
              framesAllocating);
}
BENCHMARK(BM_LevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
