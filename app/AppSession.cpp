/*
 * Builds one run in a fixed order: engine on its clock, screen size, engine modules, `prepare`,
 * content, and last the frame loop. The loop's hooks feed the frames to the statistics and the
 * state hash, which Summary later puts together with the engine's time and the content's fields.
 * The hooks hold `this`, so the session must stay where it was built; _loop is declared after the
 * members they use and is destroyed before them.
 */
#include "app/AppSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/DeferredWrites.h"
#include "platform/base/SettingsAssets.h"
#include "platform/camera/Camera.h"
#include "platform/core/ChangeDigest.h"
#include "platform/input/Input.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/runtime/Runtime.h"

namespace app {
namespace {

// How long a headless bot run without --seconds lasts; with --soak, this long per level asked.
constexpr double kBotRunSeconds = 600;

double RoundMicro(double v) { return std::round(v * 1e6) / 1e6; }

// How long a headless run without --seconds lasts.
double HeadlessDuration(const AppOptions& o, const std::optional<platform::InputScript>& script) {
  // A bot run replaces the one-second minimum; a script or a screenshot can just extend it. A 3 s
  // script with a shot at 5 s gives max(1, 3.25, 5) = 5, and --soak 3 gives 1800.
  double end = 1;
  if (o.bot) end = o.soakLevels ? kBotRunSeconds * std::max(*o.soakLevels, 1) : kBotRunSeconds;
  if (script) end = std::max(end, script->Duration() + 0.25);
  if (o.screenshot) end = std::max(end, o.shotAt);
  return end;
}

std::unique_ptr<platform::Clock> ClockFor(const AppOptions& o, bool headless, const platform::FrontEnd* frontEnd) {
  // A headless run may still have a front end, to render a screenshot; it stays on the virtual
  // clock.
  if (headless || !frontEnd) return std::make_unique<platform::VirtualClock>(o.fps);
  return frontEnd->MakeClock();
}

}  // namespace

// _context refers to `o` for the whole session, so the options must outlive it; `prepare` and
// `install` are called here and not kept.
AppSession::AppSession(const AppOptions& o, bool headless, platform::FrontEnd* frontEnd,
                       std::optional<platform::InputScript> script, const ContentInstaller& install,
                       std::function<bool()> stopRequested,
                       const std::function<bool(platform::Engine&)>& prepare)
    : _engine(ClockFor(o, headless, frontEnd)), _context{_engine, o, headless, {}, {}}, _headless(headless),
      _frontEnd(frontEnd) {
  // What the content builds before the first frame is folded into frame 1.
  if (o.hashTrace && o.hashTrace->first <= 1 && o.hashTrace->last >= 1) platform::ChangeDigest::SetTrace(stderr);
  if (!frontEnd) {
    platform::Input::SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
    platform::Input::SetSafeArea({0, 0, static_cast<float>(o.width), static_cast<float>(o.height)});
  }
  _engine.SetTargetFrameRate(o.fps);
  platform::InstallEngineModules(_engine);
  // Leaves _loop null, which is what Ready() tests.
  if (prepare && !prepare(_engine)) return;
  if (install) install(_context);

  platform::FrameLoopSettings settings;
  settings.headless = headless;
  // The length is read before the script moves into its player.
  settings.end = o.seconds;
  if (!settings.end && headless) settings.end = HeadlessDuration(o, script);
  settings.screenshot = o.screenshot;
  settings.shotAt = o.shotAt;
  if (script) platform::InputScriptPlayer::Start(std::move(*script), &platform::Camera::MainWorldToScreen);

  platform::FrameHooks hooks;
  hooks.stopRequested = std::move(stopRequested);
  hooks.frameBegun = [this] { _frameStats.BeginFrame(); };
  // The fold comes first, because TraceFrame prints the hash that includes this frame.
  hooks.stepped = [this, trace = o.hashTrace] {
    _stateHash.FoldFrame();
    if (trace) TraceFrame(*trace);
  };
  hooks.drawn = [this](const platform::FrameDrawn& drawn) { _frameStats.EndFrame(drawn.draws, drawn.triangles); };
  _loop = std::make_unique<platform::FrameLoop>(_engine, frontEnd, std::move(settings), std::move(hooks));
}

void AppSession::TraceFrame(const AppOptions::FrameRange& range) {
  const uint64_t frame = _engine.time().frameCount;
  std::fprintf(stderr, "hash %llu %016llx %016llx\n", static_cast<unsigned long long>(frame),
               static_cast<unsigned long long>(_stateHash.Value()),
               static_cast<unsigned long long>(_stateHash.LastChanges()));
  // The frame just run is already folded, so the switch acts on the next one: with 5:7 the trace
  // goes on after frame 4 and off after frame 7.
  const uint64_t next = frame + 1;
  platform::ChangeDigest::SetTrace(next >= range.first && next <= range.last ? stderr : nullptr);
}

void AppSession::Finish() {
  // A second call must not notify the quit again.
  if (_finished) return;
  _finished = true;
  if (!_frontEnd || !_frontEnd->QuitNotified()) _engine.NotifyApplicationQuit();
  platform::StorageSettle();  // the saves of the quit written and made to last
}

nlohmann::ordered_json AppSession::Summary() {
  // ordered_json prints fields in the order they are added. Each call builds a new object and
  // raises onSummary again, so its handlers run once per call.
  nlohmann::ordered_json summary;
  summary["frames"] = _engine.time().frameCount;
  summary["gameSeconds"] = RoundMicro(_engine.time().time);
  _frameStats.AddTo(summary);
  _context.onSummary.Raise(summary);
  // Designer data refused or defaulted is said here too, so a broken file does not pass unseen.
  if (const int assetErrors = platform::SettingsAssets::ProblemCount(); assetErrors > 0)
    summary["assetErrors"] = assetErrors;
  summary["stateHash"] = _stateHash.Text();
  return summary;
}

}  // namespace app
