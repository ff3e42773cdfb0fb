// Start-up: from process start to the first frame and to the level loaded and waiting for the
// first touch (the gunner is out), headless and in a window. The benchmark starts itself again
// as a child process per run (directly, with no shell between) and takes the child's time points
// (CLOCK_MONOTONIC, shared by both processes) against the moment it started the child, so
// loading, linking and static set-up count. Frames run on a virtual clock, so the splash
// screen's designed duration passes in game time and only the work of its frames counts. Median
// of several runs. It is linked as `gunner` is: the window stack is a module loaded when the
// window opens, so a headless child never loads it.
//
//   bench_startup            both modes (window: a display, or else off screen)
//   bench_startup child M    one run in mode M ("headless" or "window"), printing its time points

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowStack.h"
#include "content/scenes/GameContent.h"
#include "framework/save/SaveWriter.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/desktop/DesktopRuntime.h"
#include "platform/input/Input.h"

extern char** environ;

namespace {

constexpr int kRuns = 7;
constexpr int kFrameLimit = 60 * 60;  // a minute of game time: the level must be ready by then

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool LevelReady(platform::Engine& engine) {
  platform::SceneManager& scenes = engine.scenes();
  for (int i = 0; i < scenes.SceneCount(); ++i)
    if (platform::Scene* scene = scenes.GetSceneAt(i); scene && scene->Find("Player_root(Clone)")) return true;
  return false;
}

int Child(const std::string& mode, long long entered) {
  const bool window = mode == "window";
  // As the executable does: saves go to disk on the writer thread, off the frames.
  const framework::save::BackgroundSaves saves;
  const auto data = std::filesystem::temp_directory_path() / ("gunner-bench-startup-" + mode);
  std::filesystem::remove_all(data);
  platform::DataDirectory::Set(data);
  platform::SettingsAssets::SetRoot(std::filesystem::path(GUNNER_SOURCE_DIR) / "assets");
  platform::Log::SetStderrSink(false);

  std::unique_ptr<platform::FrontEnd> runtime;
  if (window) {
    platform::DesktopOptions options;
    options.width = 720;
    options.height = 1560;
    options.offscreen = std::getenv("DISPLAY") == nullptr;
    runtime = app::OpenDesktopRuntime(options, nullptr, nullptr);
    if (!runtime) {
      std::fprintf(stderr, "bench_startup: no window or off-screen context\n");
      return 1;
    }
  } else {
    platform::Input::SetScreenSize({720, 1560});
    platform::Input::SetSafeArea({0, 0, 720, 1560});
  }
  platform::Engine engine(std::make_unique<platform::VirtualClock>(60));
  content::BootGame();
  long long firstFrame = 0, ready = 0;
  int frames = 0;
  for (; frames < kFrameLimit && !ready; ++frames) {
    engine.Step();
    if (runtime) runtime->Render(engine);
    if (!firstFrame) firstFrame = NowNs();
    if (LevelReady(engine)) ready = NowNs();
  }
  const bool onScreen = runtime && !static_cast<const platform::DesktopRuntime&>(*runtime).Offscreen();
  std::printf("%lld %lld %lld %d %d\n", entered, firstFrame, ready, frames, onScreen ? 1 : 0);
  return ready ? 0 : 1;
}

struct Run {
  double mainMs, firstFrameMs, readyMs;
  int frames;
  bool onScreen;
};

// The child is started directly (no shell between), its standard output on a pipe.
bool RunChild(const char* self, const std::string& mode, Run& run) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string path = self, child = "child", modeArg = mode;
  char* argv[] = {path.data(), child.data(), modeArg.data(), nullptr};
  pid_t pid = 0;
  const long long started = NowNs();
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  FILE* out = fdopen(fds[0], "r");
  long long entered = 0, first = 0, ready = 0;
  int frames = 0, onScreen = 0;
  const int read = out ? std::fscanf(out, "%lld %lld %lld %d %d", &entered, &first, &ready, &frames, &onScreen) : 0;
  if (out) std::fclose(out);
  else close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (read != 5 || ready == 0) return false;
  run = {(entered - started) / 1e6, (first - started) / 1e6, (ready - started) / 1e6, frames, onScreen != 0};
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long long entered = NowNs();
  if (argc >= 3 && std::string(argv[1]) == "child") return Child(argv[2], entered);

  for (const char* mode : {"headless", "window"}) {
    std::vector<double> mainMs, firstMs, readyMs;
    Run run{};
    for (int i = 0; i < kRuns; ++i) {
      if (!RunChild(argv[0], mode, run)) {
        std::printf("%s: the run failed\n", mode);
        break;
      }
      mainMs.push_back(run.mainMs);
      firstMs.push_back(run.firstFrameMs);
      readyMs.push_back(run.readyMs);
    }
    if (readyMs.empty()) continue;
    std::printf("start-up %-8s%s (median of %zu): main entered %.1f ms, first frame %.1f ms, level ready for the "
                "first touch %.1f ms (after %d frames)\n",
                mode, std::string(mode) == "window" ? (run.onScreen ? " on screen" : " off screen") : "",
                readyMs.size(), Median(mainMs), Median(firstMs), Median(readyMs), run.frames);
  }
  return 0;
}
