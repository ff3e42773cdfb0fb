#include "platform/core/StaticResets.h"

#include <vector>

#include "platform/base/IdRandom.h"
#include "platform/base/Preferences.h"
#include "platform/base/Random.h"
#include "platform/base/SettingsAssets.h"
#include "platform/base/WallClock.h"
#include "platform/core/ChangeDigest.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

// Statics of the engine itself, listed here rather than self-registered: a namespace-scope
// initialiser in a static library only runs when its object file happens to be linked.
void ResetEngineStatics() {
  ObjectTemplates::Reset();
  SceneRegistry::Reset();
  SceneObject::ResetOrphans();
  SettingsAssets::Reset();
  Preferences::Reset();
  Random::Reset();
  IdRandom::Reset();
  WallClock::Reset();
  ChangeDigest::Stop();
}
}  // namespace

bool StaticResets::Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void StaticResets::RunAll() {
  // A reset may register another (a lazily made static); run until all have run once. Game and
  // framework state goes first: it may still refer to templates or settings assets.
  auto& resets = Resets();
  for (size_t i = 0; i < resets.size(); ++i) {
    auto reset = resets[i];
    reset();
  }
  ResetEngineStatics();
}

}  // namespace platform
