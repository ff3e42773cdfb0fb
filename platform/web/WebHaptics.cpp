#include "platform/web/WebHaptics.h"

#include <emscripten.h>

namespace platform {
namespace {

EM_JS(void, gunner_vibrate, (const int* steps, int count), {
  if (!navigator.vibrate) return;
  const pattern = [];
  for (let i = 0; i < count; ++i) pattern.push(HEAP32[(steps >> 2) + i]);
  try { navigator.vibrate(pattern); } catch (e) {}
});

}  // namespace

WebHaptics::Pattern WebHaptics::PatternFor(int preset) {
  switch (static_cast<HapticPreset>(preset)) {
    case HapticPreset::Selection: return {{8}, 1};
    case HapticPreset::Success: return {{15, 60, 25}, 3};
    case HapticPreset::Warning: return {{25, 80, 25}, 3};
    case HapticPreset::Failure: return {{30, 60, 30, 60, 30}, 5};
    case HapticPreset::LightImpact: return {{10}, 1};
    case HapticPreset::MediumImpact: return {{20}, 1};
    case HapticPreset::HeavyImpact: return {{35}, 1};
    case HapticPreset::RigidImpact: return {{12}, 1};
    case HapticPreset::SoftImpact: return {{18}, 1};
    default: return {};
  }
}

void WebHaptics::Play(int preset) {
  const Pattern pattern = PatternFor(preset);
  if (pattern.count > 0) gunner_vibrate(pattern.steps, pattern.count);
}

}  // namespace platform
