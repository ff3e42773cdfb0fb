/*
 * Keeps a button's texts, interactable state and linked objects in step with a stat and the last
 * known money. Refresh is the one place that updates them; it runs at creation, when the owner
 * reports money and when the stat's level changes. A click checks the cost again and then
 * upgrades, and the level change that follows leads back into Refresh.
 */
#include "framework/upgrades/IncrementalStatButton.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/tween/Invoke.h"

namespace framework::upgrades {

platform::Button* IncrementalStatButton::Button() {
  if (!_button) _button.Reset(GetComponent<platform::Button>());
  return _button.Get();
}

void IncrementalStatButton::OnCreate() {
  Refresh(_money);
  if (platform::Button* button = Button()) _clickListener = button->onClick.AddListener([this] { OnClick(); });
  if (stat) {
    // Keeps the stat whose signal is subscribed to alive until OnDestroy, even if stat is later
    // pointed elsewhere; OnDestroy drops the connection before this pointer.
    _subscribedStat = stat;
    _levelSubscription = stat->OnLevelUpdated.Subscribe([this](int) { Refresh(_money); });
  }
}

void IncrementalStatButton::OnDestroy() {
  _clickListener.Reset();
  _levelSubscription.Reset();
  _subscribedStat.reset();
}

void IncrementalStatButton::Refresh(float money) {
  _money = money;
  if (!stat) return;
  const float cost = stat->GetCostAtLevel(stat->Level());
  if (platform::Text* text = levelIndexText.Get()) text->SetText(fmt::format("{}", stat->Level()));
  if (platform::Text* text = costText.Get()) {
    // An overflowed cost is infinite; one past the 64-bit range keeps all its digits.
    const double truncated = std::trunc(static_cast<double>(cost));
    if (std::isnan(truncated)) text->SetText("0");
    else if (std::isinf(truncated)) text->SetText(truncated > 0 ? "\u221E" : "-\u221E");
    else if (std::fabs(truncated) < 9.0e18) text->SetText(fmt::format("{}", static_cast<long long>(truncated)));
    else text->SetText(fmt::format("{:.0f}", truncated));
  }
  const bool affordable = money >= cost;
  // The texts above are refreshed each time, the states below only on a change. An empty
  // _isEnabled lets the first refresh through.
  if (_isEnabled && *_isEnabled == affordable) return;
  _isEnabled = affordable;
  if (platform::Button* button = Button()) button->SetInteractable(affordable);
  for (auto& object : activeWhenEnabled)
    if (platform::SceneObject* o = object.Get()) o->SetActive(affordable);
  for (auto& object : activeWhenDisabled)
    if (platform::SceneObject* o = object.Get()) o->SetActive(!affordable);
}

void IncrementalStatButton::OnClick() {
  if (!stat) return;
  const float cost = stat->GetCostAtLevel(stat->Level());
  if (cost <= _money) Upgrade(cost);
}

void IncrementalStatButton::Upgrade(float cost) {
  // Deducted before SetLevel, whose signal calls Refresh with _money. With 100 and a cost of 27,
  // that refresh compares the next cost with 73, not 100.
  _money -= cost;
  // Raised before the level goes up, so the cost is that of the level being left.
  _onUpgrade.Raise(stat->GetCostAtLevel(stat->Level()));
  stat->SetLevel(stat->Level() + 1);
  const platform::Vec3 position = transform().Position();
  for (const platform::ObjectTemplate& effect : upgradeEffectsToInstantiate) {
    platform::SceneObject* instance =
        effect.Instantiate(position, platform::math::Identity(), sceneObject().Parent());
    if (!instance) continue;
    auto* particles = instance->GetComponent<platform::ParticleEffect>();
    platform::Invoke(
        *this, particles ? particles->duration : 0.0f,
        [target = platform::Ref<platform::SceneObject>(instance)] {
          // The instance may be gone before the delay ends, so it is looked up through the Ref
          // again.
          if (platform::SceneObject* o = target.Get()) platform::Destroy(o);
        },
        {.phase = platform::InvokePhase::Routines});
  }
  for (auto& effect : upgradeEffectsToPlay)
    if (platform::ParticleEffect* p = effect.Get()) p->Play();
}

}  // namespace framework::upgrades
