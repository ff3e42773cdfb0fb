#include "app/AppMain.h"
#include "app/AppSession.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/DataFolderLock.h"
#include "app/StopSignals.h"
#include "app/WindowStack.h"
#include "framework/save/SaveWriter.h"
#include "platform/audio/Audio.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/IdRandom.h"
#include "platform/base/Random.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ChangeDigest.h"
#include "platform/core/StaticResets.h"
#include "platform/desktop/DesktopRuntime.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/input/InputScript.h"

namespace app {
namespace {

using platform::DesktopWindow;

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
  std::unique_ptr<platform::FrontEnd> runtime;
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

  // Sound: the window's device when one opens, else mixed on the game clock (headless, no card).
  // The pitch variation of repeated sounds has its own source, seeded by the run's seed.
  const auto prepareSound = [&](platform::Engine&) {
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
        return false;
      }
    }
    return true;
  };
  AppSession session(o, headless, runtime.get(), std::move(script), install,
                     [] { return StopSignals::Received() != 0; }, prepareSound);
  if (!session.Ready()) return 1;
  // Installed again once the window library and the content have started (they install their own).
  const StopSignals stopSignals;
  platform::FrameLoop& loop = session.Loop();
  loop.Run();
  session.Finish();
  platform::audio::Audio::Get().FinishCapture();
  if (loop.ShotTaken() && !loop.ShotWritten())
    err << "gunner: the screenshot " << o.screenshot->string() << " cannot be written\n";

  if (session.PrintsSummary())
    out << session.Summary().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
  if (const std::string& failure = session.Failure(); !failure.empty()) {
    err << "gunner: " << failure << "\n";
    return 1;
  }
  if (o.screenshot && !loop.ShotTaken()) {
    err << "gunner: the run ended before the screenshot at " << o.shotAt << " s\n";
    return 1;
  }
  return loop.ShotWritten() ? 0 : 1;
}

int RunFromCommandLine(int argc, const char* const* argv, const ContentInstaller& install) {
  ParsedOptions parsed = AppOptions::Parse(argc, argv);
  // Having no options is not always an error: --help arrives here with code 0 and goes to
  // std::cout, a bad command line to std::cerr.
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.message.ends_with('\n') ? "" : "\n");
    return parsed.exitCode;
  }
  return AppMain(*parsed.options, install, std::cout, std::cerr);
}

}  // namespace app
