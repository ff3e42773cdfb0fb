/*
 * Steps the engine frame by frame until a stop request or the time limit ends the run. Each ending
 * sets _over, so later calls return at once. The front end is optional: without one, input,
 * drawing and pacing are skipped.
 */
#include "platform/runtime/FrameLoop.h"

#include "platform/base/DeferredWrites.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

constexpr double kEpsilon = 1e-9;

}  // namespace

FrameLoop::FrameLoop(Engine& engine, FrontEnd* frontEnd, FrameLoopSettings settings, FrameHooks hooks)
    : _engine(engine), _frontEnd(frontEnd), _settings(std::move(settings)), _hooks(std::move(hooks)) {}

bool FrameLoop::StopAsked() const {
  return _engine.QuitRequested() || (_hooks.stopRequested && _hooks.stopRequested());
}

bool FrameLoop::RunFrame() {
  if (_over) return false;
  const bool onScreen = _frontEnd && !_settings.headless;
  if (StopAsked()) return !(_over = true);
  if (onScreen && _hooks.frameBegun) _hooks.frameBegun();
  const TimeState& time = _engine.time();
  // Unscaled time ends a paused run: with the end at 10 and game time stuck at 4, it stops at 610.
  if (_settings.end &&
      (time.time + kEpsilon >= *_settings.end || time.unscaledTime >= *_settings.end + kPausedGrace))
    return !(_over = true);
  if (onScreen) _frontEnd->PumpInput(_engine);
  // The input just pumped may have asked to quit; without this second check the engine would take
  // one more step.
  if (StopAsked()) return !(_over = true);
  _engine.Step();
  if (_hooks.stepped) _hooks.stepped();
  const bool shotDue = _settings.screenshot && !_shotTaken && _engine.time().unscaledTime + kEpsilon >= _settings.shotAt;
  if (_frontEnd && (onScreen || shotDue)) _frontEnd->Render(_engine);
  if (onScreen && _hooks.drawn) _hooks.drawn(_frontEnd->Drawn());
  if (shotDue && _frontEnd) {
    // Set even if the write fails, so the shot is not tried again every frame.
    _shotTaken = true;
    _shotWritten = _frontEnd->SaveScreenshot(*_settings.screenshot);
  }
  // The frame's idle time: the saves waiting for it are written and what changed is made to last.
  StorageIdle();
  if (onScreen) _frontEnd->PaceFrame(_engine);
  return true;
}

void FrameLoop::Run() {
  while (RunFrame()) {
  }
}

}  // namespace platform
