// One settings-asset text read into every designer record of the game, with the range checks
// the loader runs: afterwards every checked number is finite and within its bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "content/enemy/EnemySettings.h"
#include "content/merge/MergeSettings.h"
#include "content/player/GunnerSettings.h"
#include "framework/input/TouchManagerSettings.h"
#include "game/core/PlayerStatsConfig.h"
#include "game/merge/ItemInputConfig.h"
#include "platform/base/FieldChecks.h"
#include "platform/base/JsonRecord.h"

namespace {

template <class T>
void LoadChecked(const platform::json::Json& json) {
  T asset;
  platform::json::Overwrite(asset, json);
  std::vector<std::string> warnings;
  std::string refusal;
  if (!platform::json::FieldChecks::Run(asset, warnings, refusal)) asset = platform::json::DefaultsOf<T>();
  // A second run over the result finds nothing left to fix.
  std::vector<std::string> again;
  if (!platform::json::FieldChecks::Run(asset, again, refusal) || !again.empty()) __builtin_trap();
  platform::json::Dump(asset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder();
  platform::json::Json json;
  if (!platform::json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), json, nullptr)) return 0;
  LoadChecked<content::player::GunnerSettings>(json);
  LoadChecked<content::enemy::ZombiesSettings>(json);
  LoadChecked<content::enemy::EnemyWavesSettings>(json);
  LoadChecked<content::merge::MergeSettings>(json);
  LoadChecked<game::core::PlayerStatsConfig>(json);
  LoadChecked<game::merge::ItemInputConfig>(json);
  LoadChecked<framework::input::TouchManagerSettings>(json);
  return 0;
}
