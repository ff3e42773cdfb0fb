// Headless speed with the bot: `gunner --headless --bot` plays ten levels at 60 frames per second
// through the executable's own code (AppMain, the game installer, the bot), pinned to the core it
// starts on; printed as game seconds per second of wall time and of processor time, with the
// frame cost. Several seeds, each a fresh run in this process (as a fresh process would be).
//
//   bench_headless_bot [LEVELS [SEEDS]]     defaults: 10 levels, seeds 1 to 3

#include <sched.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "platform/base/Log.h"

namespace {

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void PinToOneCore() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) == 0) std::printf("pinned to core %d\n", cpu);
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const int seeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  PinToOneCore();
  double totalGame = 0, totalWall = 0, totalCpu = 0;
  long long totalFrames = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    const auto data = std::filesystem::temp_directory_path() / ("gunner-bench-bot-" + std::to_string(seed));
    std::filesystem::remove_all(data);
    const std::vector<std::string> arguments{
        "--headless", "--bot", "--soak", std::to_string(levels), "--seed", std::to_string(seed), "--fps", "60",
        "--seconds", std::to_string(levels * 3600), "--data-dir", data.string(),
        "--assets", (std::filesystem::path(GUNNER_SOURCE_DIR) / "assets").string()};
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    if (!parsed.options) {
      std::fprintf(stderr, "%s\n", parsed.message.c_str());
      return 2;
    }
    platform::Log::SetStderrSink(false);
    std::ostringstream out, err;
    const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const int code = app::AppMain(*parsed.options, &app::InstallGame, out, err);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0, cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const auto summary = nlohmann::json::parse(out.str(), nullptr, false);
    if (code != 0 || !summary.is_object()) {
      std::fprintf(stderr, "seed %d: the run failed (%d): %s\n", seed, code, err.str().c_str());
      return 1;
    }
    const double game = summary.value("gameSeconds", 0.0);
    const long long frames = summary.value("frames", 0LL);
    std::printf("seed %d: %d levels (%d won), %.0f s of game in %.2f s wall, %.2f s cpu: %.0fx real time wall, "
                "%.0fx cpu; %.1f us per frame (cpu)\n",
                seed, summary["soak"].value("levels", 0), summary.value("levelsWon", 0), game, wall, cpu, game / wall,
                game / cpu, cpu / static_cast<double>(frames) * 1e6);
    totalGame += game;
    totalWall += wall;
    totalCpu += cpu;
    totalFrames += frames;
    std::filesystem::remove_all(data);
  }
  std::printf("all: %.0f s of game, %lld frames: %.0f game seconds per wall second, %.0f per cpu second "
              "(goal 2000); %.1f us per frame (cpu)\n",
              totalGame, totalFrames, totalGame / totalWall, totalGame / totalCpu,
              totalCpu / static_cast<double>(totalFrames) * 1e6);
  return 0;
}
