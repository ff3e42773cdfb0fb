// The page's program: the game in a browser (platform/web). The page passes its query string as
// the command line (seed, bot, fps, seconds: see AppOptions.h), the data folder is /data in the
// browser's persistent storage, the designer data and the fonts are packed with the site. One
// frame runs per animation frame. The page reads:
//   gunner_summary()   the summary line's JSON as it stands (after the end of a --seconds run:
//                      as it was at the end);
//   gunner_ready()     1 once the game runs;
//   gunner_hold_at(n)  holds the frames once the engine has run n of them (none runs while
//                      held; a negative n lets them go), for a test that times touches to the frame;
//   gunner_audio_samples(), gunner_audio_peak()  what the sound device mixed (WebAudioDevice.h).
#include <emscripten.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppSession.h"
#include "app/DataFolderLock.h"
#include "app/GameInstaller.h"
#include "framework/save/SaveWriter.h"
#include "platform/audio/Audio.h"
#include "platform/backends/Backends.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/IdRandom.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ChangeDigest.h"
#include "platform/core/StaticResets.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebFrontEnd.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebStorage.h"

namespace {

struct Page {
  app::AppOptions options;
  std::optional<app::DataFolderLock> lock;
  // Saves are written at the frame's idle time on the main thread (a page has no threads).
  std::optional<framework::save::BackgroundSaves> saves;
  std::unique_ptr<platform::WebFrontEnd> frontEnd;
  std::unique_ptr<app::AppSession> session;
  std::string summary = "{}";
  bool fixedFrameRate = false;  // --fps given: a virtual clock, as a headless run has
  bool ended = false;
  long holdAt = -1;  // no frame runs once the engine has run this many; negative: none held
};

Page& ThePage() {
  static Page page;
  return page;
}

std::string SummaryText(app::AppSession& session) {
  return session.Summary().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Frame() {
  Page& page = ThePage();
  if (!page.session || page.ended) return;
  if (page.holdAt >= 0 && static_cast<long>(page.session->Engine().time().frameCount) >= page.holdAt) return;
  const bool running = page.session->Loop().RunFrame();
  if (page.session->Engine().time().frameCount == 1)  // the page's start-up figures
    EM_ASM({ if (window.gunnerTimes) window.gunnerTimes.firstFrame = performance.now(); });
  if (running) return;
  // The run is over: the quit is told (records save and reach the storage) and the summary
  // stays as it is now.
  page.ended = true;
  page.session->Finish();
  page.summary = SummaryText(*page.session);
  std::cout << page.summary << std::endl;
  if (!page.session->Failure().empty()) std::cerr << "gunner: " << page.session->Failure() << "\n";
}

void Start(const std::string&) {
  Page& page = ThePage();
  std::optional<app::DataFolderLock> lock = app::DataFolderLock::Take(std::cerr);
  if (!lock) return;
  page.lock.emplace(std::move(*lock));
  page.saves.emplace();
  platform::WebOptions web;
  if (page.fixedFrameRate) web.fixedFrameRate = page.options.fps;
  std::string message;
  page.frontEnd = platform::WebFrontEnd::Open(web, &message);
  if (!page.frontEnd) {
    std::cerr << "gunner: " << message << "\n";
    return;
  }
  // Sound: the browser's audio, started by the first touch (until then the mix runs on the game
  // clock); the pitch variation of repeated sounds is seeded by the run's seed, as on the desktop.
  const auto prepareSound = [&page](platform::Engine&) {
    platform::audio::Audio& audio = platform::audio::Audio::Get();
    audio.SetSeed(page.options.seed.value_or(0));
    audio.AttachDevice(platform::OpenWebAudioDevice(audio));
    return true;
  };
  page.session = std::make_unique<app::AppSession>(page.options, false, page.frontEnd.get(), std::nullopt,
                                                   &app::InstallGame, std::function<bool()>{}, prepareSound);
  // The player's backends as on the desktop, but vibrations through the browser.
  platform::Backends::SetHaptics(std::make_unique<platform::WebHaptics>());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* gunner_summary() {
  Page& page = ThePage();
  if (page.session && !page.ended) page.summary = SummaryText(*page.session);
  return page.summary.c_str();
}

EMSCRIPTEN_KEEPALIVE int gunner_ready() { return ThePage().session ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void gunner_hold_at(int frame) { ThePage().holdAt = frame; }

}  // extern "C"

int main(int argc, char** argv) {
  app::ParsedOptions parsed = app::AppOptions::Parse(argc, argv);
  if (!parsed.options) {
    std::cerr << parsed.message << "\n";
    return parsed.exitCode;
  }
  Page& page = ThePage();
  page.options = *parsed.options;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--fps") page.fixedFrameRate = true;
  platform::StaticResets::RunAll();
  platform::ChangeDigest::Start();  // before the first object: the state hash follows every change
  platform::DataDirectory::Set("/data");
  platform::SettingsAssets::SetRoot("/assets");
  if (page.options.seed) platform::Random::InitState(*page.options.seed);
  platform::IdRandom::SeedFromDevice();  // identifiers differ in every run; the game's sequence is untouched
  platform::WebStorage::Mount("/data", &Start);
  emscripten_set_main_loop(&Frame, 0, false);  // the browser's animation frame
  return 0;
}
