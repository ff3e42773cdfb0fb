// A wave plan and a level sequence read from the same text: the plan through its range checks,
// the sequence through its kind registry, then asked for levels near and far.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "framework/loader/AssetKinds.h"
#include "framework/loader/LevelSequence.h"
#include "game/enemy/WaveConfig.h"
#include "platform/base/FieldChecks.h"
#include "platform/base/JsonRecord.h"
#include "platform/core/StaticResets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder();
  platform::json::Json json;
  if (!platform::json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), json, nullptr)) return 0;

  game::enemy::WaveConfig plan;
  platform::json::Overwrite(plan, json);
  std::vector<std::string> warnings;
  std::string refusal;
  if (!platform::json::FieldChecks::Run(plan, warnings, refusal)) plan = game::enemy::WaveConfig::Fallback();
  // Bounded work for a level: waves times zombies stays within the documented maxima.
  long zombies = 0;
  for (int32_t count : plan.enemyPerWave) zombies += count;
  if (plan.wavesCount > 100 || zombies > 100L * 1000 || !(plan.timeBetweenEnemySpawn >= 0.05f)) __builtin_trap();

  platform::StaticResets::RunAll();
  framework::loader::LevelSequence::RegisterBuiltInKinds();
  auto sequence = framework::loader::AssetKinds<framework::loader::LevelSequence>::FromObject(json, "fuzz", "fuzz input");
  if (sequence) {
    for (int index : {0, 1, 2, 7, 100, 12345, INT_MAX, -1}) sequence->GetLevel(index);
    sequence->AllLevelsData();
  }
  return 0;
}
