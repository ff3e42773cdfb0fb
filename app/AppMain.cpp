#include "app/AppMain.h"
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "app/DataFolderLock.h"
#include "app/StateHash.h"
#include "app/StopSignals.h"
#include "app/WindowStack.h"
#include "framework/save/SaveWriter.h"
#include "platform/audio/Audio.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/IdRandom.h"
#include "platform/base/Random.h"
#include "platform/base/SettingsAssets.h"
#include "platform/camera/Camera.h"
#include "platform/core/ChangeDigest.h"
#include "platform/core/StaticResets.h"
#include "platform/desktop/DesktopRuntime.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/runtime/Runtime.h"

namespace app {
namespace {

using platform::DesktopRuntime;
using platform::DesktopWindow;

constexpr double kEpsilon = 1e-9;
// How long a headless bot run without --seconds lasts; with --soak, this long per level asked.
constexpr double kBotRunSeconds = 600;

double RoundMicro(double v) { return std::round(v * 1e6) / 1e6; }

// How long a headless run without --seconds lasts.
double HeadlessDuration(const AppOptions& o, const std::optional<platform::InputScript>& script) {
  double end = 1;
  if (o.bot) end = o.soakLevels ? kBotRunSeconds * std::max(*o.soakLevels, 1) : kBotRunSeconds;
  if (script) end = std::max(end, script->Duration() + 0.25);
  if (o.screenshot) end = std::max(end, o.shotAt);
  return end;
}

}  // namespace

int AppMain(const AppOptions& o, const ContentInstaller& install, std::ostream& out, std::ostream& err) {
  platform::StaticResets::RunAll();  // every run starts from a clean slate, also a second one in one process
  platform::ChangeDigest::Start();   // before the first object: the state hash follows every change
  StopSignals::Clear();
  const StopSignals earlyStopSignals;
  if (o.dataDir) platform::DataDirectory::Set(*o.dataDir);
  if (o.assetsDir) platform::SettingsAssets::SetRoot(*o.assetsDir);
  const std::optional<DataFolderLock> dataLock = DataFolderLock::Take(err);
  if (!dataLock) return 1;
  // Saves are flushed to disk off the frame thread; all are on disk before the folder is let go.
  const framework::save::BackgroundSaves backgroundSaves;
  if (o.seed) platform::Random::InitState(*o.seed);
  platform::IdRandom::SeedFromDevice();  // identifiers differ in every run; the game's sequence is untouched

  std::optional<platform::InputScript> script;
  if (o.inputFile) {
    std::string error;
    script = platform::InputScript::Load(*o.inputFile, &error);
    if (!script) {
      err << "gunner: input script " << o.inputFile->string() << ": " << error << "\n";
      return 2;
    }
  }

  bool headless = o.headless;
  std::unique_ptr<DesktopRuntime> runtime;
  DesktopWindow::OpenError openError = DesktopWindow::OpenError::None;
  std::string message;
  if (!headless) {
    platform::DesktopOptions window;
    window.width = o.width;
    window.height = o.height;
    window.readBack = o.screenshot.has_value();
    runtime = OpenDesktopRuntime(window, &openError, &message);
    if (!runtime && openError == DesktopWindow::OpenError::NoDisplay) {
      err << "gunner: there is no display (" << message << "); running headless\n";
      headless = true;
    } else if (!runtime) {
      err << "gunner: " << message << "\n";
      return 1;
    }
  }
  if (headless && o.screenshot) {
    platform::DesktopOptions offscreen;
    offscreen.offscreen = true;
    offscreen.width = o.width;
    offscreen.height = o.height;
    runtime = OpenDesktopRuntime(offscreen, &openError, &message);
    if (!runtime) {
      err << "gunner: cannot render off screen for the screenshot: " << message << "\n";
      return 1;
    }
  }
  if (!runtime) {
    platform::Input::SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
    platform::Input::SetSafeArea({0, 0, static_cast<float>(o.width), static_cast<float>(o.height)});
  }

  std::unique_ptr<platform::Clock> clock;
  if (headless) clock = std::make_unique<platform::VirtualClock>(o.fps);
  else clock = std::make_unique<platform::RealClock>();
  platform::Engine engine(std::move(clock));
  engine.SetTargetFrameRate(o.fps);
  platform::InstallEngineModules(engine);
  // Sound: the window's device when one opens, else mixed on the game clock (headless, no card).
  // The pitch variation of repeated sounds has its own source, seeded by the run's seed.
  platform::audio::Audio& audio = platform::audio::Audio::Get();
  audio.SetSeed(o.seed.value_or(0));
  if (!headless) {
    std::string audioError;
    if (auto device = platform::OpenSdlAudioDevice(audio, &audioError)) audio.AttachDevice(std::move(device));
    else err << "gunner: no sound device (" << audioError << "); playing without sound\n";
  }
  if (o.audioOut) {
    std::string audioError;
    if (!audio.CaptureTo(*o.audioOut, &audioError)) {
      err << "gunner: the sound file " << o.audioOut->string() << " " << audioError << "\n";
      return 1;
    }
  }

  AppContext context{engine, o, headless, {}, {}};
  if (install) install(context);
  // The length is read before the script moves into its player.
  std::optional<double> end = o.seconds;
  if (!end && headless) end = HeadlessDuration(o, script);
  if (script) platform::InputScriptPlayer::Start(std::move(*script), &platform::Camera::MainWorldToScreen);
  const StopSignals stopSignals;
  const auto runTime = [&engine] { return engine.time().unscaledTime; };
  // --seconds counts game time; a run paused for good still ends ten minutes of run time later.
  const auto gameTime = [&engine] { return engine.time().time; };
  constexpr double kPausedGrace = 600;

  bool shotTaken = false, shotWritten = true;
  StateHash stateHash;
  FrameStats frameStats;
  while (!engine.QuitRequested() && !StopSignals::Received()) {
    if (!headless) frameStats.BeginFrame();
    if (end && (gameTime() + kEpsilon >= *end || runTime() >= *end + kPausedGrace)) break;
    if (runtime && !headless) runtime->PumpEvents(engine);
    if (engine.QuitRequested() || StopSignals::Received()) break;
    engine.Step();
    stateHash.FoldFrame();
    const bool shotDue = o.screenshot && !shotTaken && runTime() + kEpsilon >= o.shotAt;
    if (runtime && (!headless || shotDue)) runtime->RenderFrame(engine);
    if (runtime && !headless) {
      const platform::DrawCounters& drawn = runtime->Renderer().Gl().Counters();
      frameStats.EndFrame(drawn.draws, drawn.triangles);
    }
    if (shotDue) {
      shotTaken = true;
      shotWritten = runtime->SaveScreenshot(*o.screenshot);
      if (!shotWritten) err << "gunner: the screenshot " << o.screenshot->string() << " cannot be written\n";
    }
    if (runtime && !headless) runtime->WaitForNextFrame(engine);
  }
  if (!runtime || !runtime->Events().QuitNotified()) engine.NotifyApplicationQuit();
  audio.FinishCapture();

  if (headless || frameStats.CountedFrames() > 0) {
    nlohmann::ordered_json summary;
    summary["frames"] = engine.time().frameCount;
    summary["gameSeconds"] = RoundMicro(engine.time().time);
    frameStats.AddTo(summary);
    context.onSummary.Raise(summary);
    // Designer data refused or defaulted is said here too, so a broken file does not pass unseen.
    if (const int assetErrors = platform::SettingsAssets::ProblemCount(); assetErrors > 0)
      summary["assetErrors"] = assetErrors;
    summary["stateHash"] = stateHash.Text();
    out << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
  }
  if (!context.failure.empty()) {
    err << "gunner: " << context.failure << "\n";
    return 1;
  }
  if (o.screenshot && !shotTaken) {
    err << "gunner: the run ended before the screenshot at " << o.shotAt << " s\n";
    return 1;
  }
  return shotWritten ? 0 : 1;
}

int RunFromCommandLine(int argc, const char* const* argv, const ContentInstaller& install) {
  ParsedOptions parsed = AppOptions::Parse(argc, argv);
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.message.ends_with('\n') ? "" : "\n");
    return parsed.exitCode;
  }
  return AppMain(*parsed.options, install, std::cout, std::cerr);
}

}  // namespace app
