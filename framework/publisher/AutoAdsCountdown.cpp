/*
 * Counts whole seconds down and then hides itself. Init stores and writes the duration and shows
 * the countdown; OnShowAnimationEnded then starts the routine, called directly on the default path
 * and left to the owner of showStep otherwise. The current countdown is shared through one static
 * reference that OnCreate fills and OnDestroy clears.
 */
#include "framework/publisher/AutoAdsCountdown.h"

#include <fmt/format.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/StaticResets.h"
#include "platform/ui/Text.h"

namespace framework::publisher {
namespace {

struct CountdownState {
  platform::Ref<AutoAdsCountdown> instance;
  std::function<AutoAdsCountdown*()> factory;
};

CountdownState& State() {
  static CountdownState state;
  return state;
}

const bool s_reset = platform::StaticResets::Register([] { State() = CountdownState{}; });

}  // namespace

AutoAdsCountdown* AutoAdsCountdown::Instance() {
  CountdownState& state = State();
  // The factory runs only while no countdown is registered, so a destroyed one is replaced on the
  // next call.
  if (!state.instance && state.factory) state.instance.Reset(state.factory());
  return state.instance.Get();
}

void AutoAdsCountdown::SetFactory(std::function<AutoAdsCountdown*()> factory) { State().factory = std::move(factory); }

void AutoAdsCountdown::OnCreate() { State().instance.Reset(this); }

void AutoAdsCountdown::OnDestroy() {
  // Another countdown may have registered since; destroying this one must not clear that
  // reference.
  if (State().instance.Get() == this) State().instance.Reset();
}

void AutoAdsCountdown::Init(int duration) {
  m_duration = duration;
  ShowDuration();
  if (showStep) {
    showStep();
    return;
  }
  platform::SceneObject* shown = panel.Get();
  (shown ? *shown : sceneObject()).SetActive(true);
  OnShowAnimationEnded();
}

void AutoAdsCountdown::OnShowAnimationEnded() {
  // A countdown still running is stopped first, otherwise two routines would both lower
  // m_duration.
  StopRoutine(_routine);
  _routine = StartRoutine(CountdownRoutine());
}

void AutoAdsCountdown::ShowDuration() {
  if (platform::Text* text = m_timer.Get()) text->SetText(fmt::format("{}", m_duration));
}

platform::Routine AutoAdsCountdown::CountdownRoutine() {
  while (m_duration > 0) {
    co_await platform::WaitSeconds{1};
    --m_duration;
    ShowDuration();
    // No tick at 0: Init(3) plays it at 2 and at 1.
    if (platform::Engine* engine = GetEngine(); engine && m_duration > 0)
      engine->Module<platform::audio::Audio>().Play("tick");
  }
  if (hideStep) {
    hideStep();
  } else {
    platform::SceneObject* shown = panel.Get();
    (shown ? *shown : sceneObject()).SetActive(false);
  }
}

}  // namespace framework::publisher
