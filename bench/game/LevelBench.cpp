// A running level, headless: frame cost and heap allocations per frame once the level plays
// (zombies walking, the gunner firing pooled bullets), with allocations counted through a
// replaced global operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "content/scenes/GameContent.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {
std::atomic<long> g_allocations{0};
bool g_counting = false;
void* Counted(size_t size) {
  if (g_counting) ++g_allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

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
  g_allocations = 0;
  g_counting = true;
  for (auto _ : state) {
    const long before = g_allocations;
    engine.Step();
    ++frames;
    framesAllocating += g_allocations != before;
  }
  g_counting = false;
  const double perFrame = frames ? static_cast<double>(g_allocations) / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame"] = perFrame;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  std::printf("level frames: %ld, heap allocations per frame: %.3f, frames that allocate: %ld\n", frames, perFrame,
              framesAllocating);
}
BENCHMARK(BM_LevelFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
