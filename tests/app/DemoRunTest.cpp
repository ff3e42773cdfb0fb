// Whole runs of the executable's code, headless: the demo scene rendered off screen into a
// PNG, scripted input reaching the demo's draggable box, and the no-display fallback.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/DemoScene.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/frontend/PngFile.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace {

using namespace platform;

struct Rgb {
  int r, g, b;
};

class DemoRunTest : public testkit::EngineTest {
protected:
  // Takes the arguments by value, so the data folder is added to a copy and the caller's list
  // stays as it was. Options that do not parse give -1, which differs from the 0, 1 and 2 the
  // tests expect of a run. Output is appended to out and err, so a test with several runs has to
  // clear them in between.
  int Run(std::vector<std::string> arguments, const app::ContentInstaller& install = &app::InstallDemoScene) {
    arguments.push_back("--data-dir");
    arguments.push_back((dataDir() / "data").string());
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    if (!parsed.options) return -1;
    return app::AppMain(*parsed.options, install, out, err);
  }
  // Standard output must hold exactly one line, the JSON summary, so a second run without clearing
  // out fails here. Parsing is told not to throw: bad text yields a discarded value, and the
  // caller's checks fail instead.
  nlohmann::json Summary() const {
    std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    return nlohmann::json::parse(text, nullptr, false);
  }
  std::ostringstream out, err;
};

TEST_F(DemoRunTest, TheDemoSceneRendersToAPng) {
  Vec3 box{0, 0, 0};
  Rect bar, title;
  const auto install = [&](app::AppContext& context) {
    app::InstallDemoScene(context);
    // Screen positions are read while the scene is still alive and copied to locals, because the
    // pixel checks come after AppMain has returned.
    context.onSummary.Subscribe([&](nlohmann::ordered_json&) {
      Scene& scene = *context.engine.scenes().GetActiveScene();
      box = Camera::Main()->WorldToScreenPoint(scene.Find("Draggable Box")->transform().Position());
      bar = scene.Find("HUD/Bar")->GetComponent<UiRect>()->ScreenRect();
      title = scene.Find("HUD/Title")->GetComponent<UiRect>()->ScreenRect();
    });
  };
  const auto file = dataDir() / "demo.png";
  // The shot is taken at the very end of the run, so the positions noted with the summary belong
  // to the same picture. Half a second gives the 30 frames checked next, which is 60 a second.
  ASSERT_EQ(Run({"--headless", "--seconds", "0.5", "--screenshot", file.string(), "--shot-at", "0.5"}, install), 0)
      << err.str();
  EXPECT_EQ(Summary()["frames"], 30);

  SpriteImage png;
  ASSERT_TRUE(PngFile::Read(file, png));
  ASSERT_EQ(png.width, 540);
  ASSERT_EQ(png.height, 1170);
  // Screen positions count y up from the bottom, while PNG rows count down from the top. With a
  // height of 1170, y = 5 reads row 1164 and y = 1168 reads row 1.
  const auto pixel = [&](float x, float yFromBottom) {
    const int px = static_cast<int>(x), py = png.height - 1 - static_cast<int>(yFromBottom);
    return Rgb{png.At(px, py, 0), png.At(px, py, 1), png.At(px, py, 2)};
  };

  // The camera's sky at the top corners, the ground at the bottom.
  for (const Rgb sky : {pixel(1, 1168), pixel(538, 1168)}) {
    EXPECT_NEAR(sky.r, 115, 2);
    EXPECT_NEAR(sky.g, 158, 2);
    EXPECT_NEAR(sky.b, 217, 2);
  }
  const Rgb ground = pixel(270, 5);
  EXPECT_GT(ground.g, ground.r + 30);
  EXPECT_GT(ground.g, ground.b + 30);

  // The red box at its projected centre: red, shaded.
  ASSERT_GT(box.z, 0);
  const Rgb red = pixel(box.x, box.y);
  EXPECT_GT(red.r, 120);
  // Shading changes how bright the red is, so the channels are compared with each other and not
  // with one fixed colour.
  EXPECT_GT(red.r, red.g * 3);
  EXPECT_GT(red.r, red.b * 3);

  // The bar, half filled from the left: green then dark along its middle.
  ASSERT_GT(bar.width, 100);
  int filled = 0, unfilled = 0, firstUnfilled = -1;
  // Two pixels at each end are left out to keep the bar's edges out of the count. A pixel that
  // fits neither colour, such as a blend at the boundary, is counted on neither side.
  for (int x = static_cast<int>(bar.x) + 2; x < static_cast<int>(bar.XMax()) - 2; ++x) {
    const Rgb p = pixel(static_cast<float>(x), bar.Center().y);
    if (p.g > 180 && p.r < 100) ++filled;
    else if (p.r < 60 && p.g < 60 && p.b < 70) {
      ++unfilled;
      if (firstUnfilled < 0) firstUnfilled = x;
    }
  }
  // 200 green and 200 dark pixels give 0.5; anything from 0.48 to 0.52 passes. If no pixel
  // matched, 0 / 0 is NaN and the check fails.
  EXPECT_NEAR(static_cast<float>(filled) / static_cast<float>(filled + unfilled), 0.5f, 0.02f);
  // The share alone would also accept a bar filled from the right; the place of the first dark
  // pixel settles the direction.
  EXPECT_NEAR(firstUnfilled, bar.x + bar.width / 2, 2);

  // The title: white bold "Gunner" on the left, gold "demo" on the right, over the sky.
  int white = 0, gold = 0;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.YMax()); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.XMax()); ++x) {
      const Rgb p = pixel(static_cast<float>(x), static_cast<float>(y));
      // Adds 1 or 0 from the comparison, so white counts only in the left half of the title and
      // gold only in the right half.
      if (p.r > 240 && p.g > 240 && p.b > 240) white += x < title.Center().x;
      else if (p.r > 230 && p.g > 190 && p.b < 60) gold += x > title.Center().x;
    }
  EXPECT_GT(white, 500);
  EXPECT_GT(gold, 300);
}

TEST_F(DemoRunTest, ScriptedInputPressesAndDragsTheDemoBox) {
  const auto script = dataDir() / "drag.txt";
  // The two moves fall between press and release and make the two drags expected below. The last
  // tap hits no volume, so the counts of downs and ups stay at 1.
  std::ofstream(script) << "# press the red box, drag it along the board, let go\n"
                           "0.1 downw 0 1\n"
                           "0.2 movew 0.5 1\n"
                           "0.3 movew 1.5 1.5\n"
                           "0.4 up\n"
                           "0.6 tap 270 1100   # the sky: no volume there\n";
  ASSERT_EQ(Run({"--headless", "--input", script.string(), "--fps", "50"}), 0) << err.str();
  const nlohmann::json summary = Summary();
  ASSERT_TRUE(summary.contains("demoPointer")) << summary.dump();
  EXPECT_EQ(summary["demoPointer"]["downs"], 1);
  EXPECT_GE(summary["demoPointer"]["drags"], 2);
  EXPECT_EQ(summary["demoPointer"]["ups"], 1);
  EXPECT_TRUE(log().Contains("Demo: pointer down on Draggable Box"));
  EXPECT_TRUE(log().Contains("Demo: pointer drag on Draggable Box"));
  EXPECT_TRUE(log().Contains("Demo: pointer up on Draggable Box"));
  // The script ends at 0.6 s; the run lasts until a little after it, and at least 1 s.
  EXPECT_EQ(summary["frames"], 50);
  EXPECT_EQ(summary["gameSeconds"], 1.0);
}

TEST_F(DemoRunTest, WithoutSecondsTheRunLastsAsLongAsItsScript) {
  const auto script = dataDir() / "long.txt";
  // The last event is at 4.5 s and the run goes on for a quarter of a second: 4.75 s, or 95 frames
  // at 20 a second. In the test above the same sum, 0.6 + 0.25 = 0.85, falls below the 1 s
  // minimum, so that run lasts 1 s.
  std::ofstream(script) << "0.1 tap 10 10\n4.5 tap 20 20\n";
  ASSERT_EQ(Run({"--headless", "--input", script.string(), "--fps", "20"}), 0) << err.str();
  EXPECT_EQ(Summary()["gameSeconds"], 4.75);
}

// Notes the quit notification every record saves on.
struct QuitProbe : platform::Component {
  // The flag belongs to the test and must outlive the component, which writes through the pointer
  // when the application quits.
  explicit QuitProbe(bool* seen) : seen(seen) {}
  void OnApplicationQuit() override { *seen = true; }
  bool* seen;
};

TEST_F(DemoRunTest, TermAndInterruptStopEveryRunAsAQuitWithItsSummary) {
  for (const int signal : {SIGTERM, SIGINT}) {
    for (const bool screenshot : {false, true}) {
      SCOPED_TRACE(std::to_string(signal) + (screenshot ? " with a screenshot" : ""));
      // Four runs share these streams, and Summary accepts a single line only.
      out.str("");
      err.str("");
      bool quitSeen = false;
      const auto install = [&](app::AppContext& context) {
        app::InstallDemoScene(context);
        context.engine.scenes().GetActiveScene()->CreateObject("probe").AddComponent<QuitProbe>(&quitSeen);
        context.engine.onFrameEnd.Subscribe([&context, signal] {
          // Raised inside the process at the end of frame 30, so the summary must report exactly
          // 30 frames: the run stops without starting another. If the run had no handler in place,
          // the default action would end the whole test program.
          if (context.engine.time().frameCount == 30) std::raise(signal);
        });
      };
      // Far longer than the test could last, so only the signal can end the run.
      std::vector<std::string> arguments{"--headless", "--seconds", "100000", "--fps", "60"};
      if (screenshot) arguments.insert(arguments.end(), {"--screenshot", (dataDir() / "shot.png").string()});
      ASSERT_EQ(Run(arguments, install), 0) << err.str();
      EXPECT_EQ(Summary()["frames"], 30);
      EXPECT_TRUE(quitSeen);
    }
  }
  // The run's handlers are gone: the default action is back.
  struct sigaction current {};
  // With a null new action sigaction changes nothing and just reports the current one.
  sigaction(SIGTERM, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST_F(DemoRunTest, ASecondRunOnAFolderInUseSaysSoAndStops) {
  // Must be the same folder that Run passes as --data-dir, or the two would not compete for one
  // lock.
  const auto folder = dataDir() / "data";
  std::filesystem::create_directories(folder);
  // Another run holds the folder (a separate open of the lock file, as another process has).
  const int held = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  // flock belongs to the open file description, not to the process, so the run's own open of the
  // file conflicts with this one although both are in the same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(Run({"--headless", "--seconds", "0.1"}), 1);
  EXPECT_NE(err.str().find("is in use by another run"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
  ::close(held);
  // Only err needs clearing, as the refused run wrote nothing to out. Closing the descriptor above
  // released the lock, so this run can take it.
  err.str("");
  EXPECT_EQ(Run({"--headless", "--seconds", "0.1"}), 0) << err.str();
  // The folder is free again once a run ends.
  const int again = ::open((folder / ".lock").c_str(), O_RDWR);
  // LOCK_NB makes a lock that is still held return -1 at once; without it the test would hang
  // instead of failing.
  EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
  ::close(again);
}

// Whatever stands at .lock in place of a lock file, the run cannot hold the folder: it stops as
// for a folder in use, plays nothing, and leaves the thing (and any file it names) as it was.
TEST_F(DemoRunTest, ALockThatCannotBeTakenStopsTheRunAndTouchesNothing) {
  const auto folder = dataDir() / "data";
  const auto victim = dataDir() / "victim";
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each puts its
    // own kind of thing at the lock's path.
    void (*make)(const std::filesystem::path& lock, const std::filesystem::path& victim);
  };
  const Case cases[] = {
      {"a folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); }},
      {"a link to a file", [](const auto& lock, const auto& v) { std::filesystem::create_symlink(v, lock); }},
      {"a dangling link",
       [](const auto& lock, const auto& v) {
         // Removing the target first leaves the link pointing at nothing, so opening through it
         // with O_CREAT would create the victim. The check at the end of the loop looks for that.
         std::filesystem::remove(v);
         std::filesystem::create_symlink(v, lock);
       }},
      {"a hard link to a file", [](const auto& lock, const auto& v) { std::filesystem::create_hard_link(v, lock); }},
      {"a FIFO", [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's .lock, which would make the next one fail to be created. Links
    // are removed without following them, and the victim lies outside the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Written anew for every case, as the dangling link case deletes it and the hard link needs an
    // existing file. The temporary stream closes at the end of the statement, so the text is on
    // disk before make runs.
    std::ofstream(victim) << "victim's own text\n";
    c.make(folder / ".lock", victim);
    out.str("");
    err.str("");
    EXPECT_EQ(Run({"--headless", "--seconds", "0.1"}), 1);
    EXPECT_NE(err.str().find("cannot be locked for this run"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(".lock"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    std::error_code ec;
    // False in the dangling link case, where there is no text to compare.
    if (std::filesystem::exists(victim, ec)) {
      EXPECT_EQ((std::stringstream() << std::ifstream(victim).rdbuf()).str(), "victim's own text\n");
    }
    if (std::string(c.name) == "a dangling link") {
      EXPECT_FALSE(std::filesystem::exists(victim)) << "its target was made";
    }
  }
}

TEST_F(DemoRunTest, ABadScriptLineIsNamedAndStopsTheRun) {
  const auto script = dataDir() / "bad.txt";
  std::ofstream(script) << "0.1 down 10 10\n0.2 jump 3 4\n";
  EXPECT_EQ(Run({"--headless", "--input", script.string()}), 2);
  EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
}

TEST_F(DemoRunTest, WithoutADisplayTheRunGoesOnHeadless) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may invalidate the pointer from getenv; afterwards previous only tells
  // whether the variable was set.
  const std::string saved = previous ? previous : "";
  // Run gets no --headless here, so it looks for a display and falls back by itself.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const int code = Run({"--seconds", "0.25", "--fps", "20"});
  // Restored before any check, since the environment is shared by the whole process and later
  // tests would inherit the change. A variable that was not set is removed again, not left empty.
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");

  EXPECT_EQ(code, 0);
  EXPECT_NE(err.str().find("there is no display"), std::string::npos) << err.str();
  // 0.25 s at 20 frames a second: the fallback keeps to the asked length and rate.
  EXPECT_EQ(Summary()["frames"], 5);
}

}  // namespace
