/*
 * Turns the game's wave and level events into lines of text and can end the run after a set number
 * of levels. The handlers share one state: the wave-count event resets it at the start of a level,
 * the wave, kill and prize events add to it, and a win or defeat prints the totals. Durations are
 * differences of the engine's time.
 */
#include "app/ProgressReport.h"

#include <memory>
#include <ostream>

#include <fmt/format.h>

#include "game/core/LevelEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"

namespace app {
namespace {

struct Progress {
  std::ostream* out = nullptr;
  int stopAfter = 0;
  int ended = 0;
  int level = 1;  // as shown to the player
  int wave = 0, waves = 0, kills = 0, money = 0;
  double startedAt = 0;
};

}  // namespace

void ProgressReport::Install(AppContext& context, std::ostream* out, int levels) {
  auto progress = std::make_shared<Progress>();
  progress->out = out;
  progress->stopAfter = levels;
  Progress* owner = progress.get();
  platform::Engine& engine = context.engine;
  const auto now = [&engine] { return engine.time().time; };
  const auto line = [progress](const std::string& text) {
    if (progress->out) *progress->out << text << std::endl;
  };

  // Raised once per level, when its waves are set up.
  game::core::WaveEvents::onGetTargetWaveCount.Subscribe(owner, [progress, now, line](int32_t waves) {
    const game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
    // Read once at the start of a level and kept, so the closing line names the level that was
    // played even if the save has moved on by then. Without a save the previous number stays.
    progress->level = save ? save->GetCurrentLevel(true) : progress->level;
    progress->wave = 1;
    progress->waves = waves;
    progress->kills = progress->money = 0;
    progress->startedAt = now();
    line(fmt::format("Level {}: wave 1/{}", progress->level, waves));
  });
  game::core::WaveEvents::onUpdateWave.Subscribe(owner, [progress, now, line] {
    // Counts up from the 1 set at the level's start, so the first event of a level prints wave 2.
    ++progress->wave;
    line(fmt::format("Level {}: wave {}/{} ({} zombies down, {:.1f} s)", progress->level, progress->wave,
                     progress->waves, progress->kills, now() - progress->startedAt));
  });
  game::core::WaveEvents::onKillEnemy.Subscribe(owner, [progress](game::enemy::EnemyLifeSystem&) { ++progress->kills; });
  game::core::WaveEvents::onGetPrizeFromEnemy.Subscribe(owner, [progress](int32_t prize) { progress->money += prize; });
  const auto ended = [progress, &engine] {
    // With stopAfter at 0 the test fails before the increment and the run goes on. With 2, the
    // second ended level requests the quit.
    if (progress->stopAfter > 0 && ++progress->ended >= progress->stopAfter) engine.RequestQuit();
  };
  game::core::LevelEvents::onLevelWin.Subscribe(owner, [progress, now, line, ended] {
    line(fmt::format("Level {} won in {:.1f} s: {} zombies, {}$ earned", progress->level, now() - progress->startedAt,
                     progress->kills, progress->money));
    ended();
  });
  game::core::LevelEvents::onLevelDefeat.Subscribe(owner, [progress, now, line, ended] {
    line(fmt::format("Level {} lost after {:.1f} s in wave {}/{}: {} zombies", progress->level,
                     now() - progress->startedAt, progress->wave, progress->waves, progress->kills));
    ended();
  });
}

}  // namespace app
