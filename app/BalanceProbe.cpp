/*
 * Turns the game's static events into one CSV row per play. The handlers share a single Probe:
 * setting the player's life opens a play, the counting events fill its row, and a win or defeat
 * only marks it as ending. The frame-end hook then completes the row, which stays pending until
 * the next play, a stop or the summary writes it. That delay lets a late win still change a lost
 * row.
 */
#include "app/BalanceProbe.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/GameBot.h"
#include "app/balance/BalanceRow.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyWaveSystem.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/Log.h"

namespace app {

namespace {

// A play moves from `playing` to `ending` to `pending`. `done` is final: after it, Frame does
// nothing and no new play starts.
struct Probe {
  platform::Engine* engine = nullptr;
  std::ofstream file;
  uint32_t seed = 0;
  std::string skill;
  int levels = 0, maxTries = 0;
  double limit = 0;

  bool playing = false;
  bool ending = false;  // the play ended this frame: its row is written at the frame's end
  bool done = false;
  bool pending = false;  // `row` ended and is not written yet
  // `waitSince` begins at 0, so the wait for the first play is measured from time zero of the
  // engine's clock.
  double startTime = 0, waitSince = 0;
  int lastLevel = 0, tries = 0;
  balance::BalanceRow row;
  float fullLife = 0, damage = 0;

  double Now() const { return engine->time().time; }

  // The pending row must be written first, because `row` is reused for the new play. Tries count
  // plays of the same level in a row: levels 1, 1, 2 give attempts 1, 2, 1.
  void Start() {
    WritePending();
    const game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
    const int level = save ? save->GetCurrentLevel(true) : 1;
    tries = level == lastLevel ? tries + 1 : 1;
    lastLevel = level;
    row = {};
    row.seed = seed;
    row.skill = skill;
    row.level = level;
    row.attempt = tries;
    row.moneyStart = save ? save->Money : 0;
    damage = 0;
    playing = true;
    ending = false;
    startTime = Now();
  }

  void Finish() {
    const game::core::PlayerSave* save = game::core::SaveMaster::PlayerSave();
    row.gameSeconds = Now() - startTime;
    row.moneyEnd = save ? save->Money : 0;
    if (const game::core::PlayerStats* stats = game::core::PlayerStats::Instance()) {
      row.weaponLevel = stats->weaponCurrentLevel();
      row.ammoLevel = stats->ammoCurrentLevel();
      row.magazineLevel = stats->magazineCurrentLevel();
    }
    // Damage beyond the full life counts as none left: a life of 100 with 130 damage gives 0.
    row.lifeLeft = std::max(0.0f, fullLife - damage);
    if (const auto* waves = game::enemy::EnemyWaveSystem::CurrentInstance()) {
      if (const game::enemy::WaveConfig* plan = waves->CurrentConfig()) row.waves = plan->wavesCount;
      row.waveReached = waves->CurrentWaveCount() + 1;
    }
    // Set before the stop check below, since Stop writes the row only while it is pending.
    pending = true;
    playing = ending = false;
    waitSince = Now();
    if ((row.Won() && row.level >= levels) || (!row.Won() && row.attempt >= maxTries)) Stop();
  }

  // A lost level's row waits for the next play: the magazine in hand still fires after the
  // defeat, and when it kills the last zombie the level is won after all (the record moves on).
  void WinAfterDefeat() {
    // Only the result changes here; money, life and wave stay as Finish read them. A row marked
    // "hung" is left alone.
    if (!pending || row.result != "defeat") return;
    row.result = "win";
    if (row.level >= levels) Stop();
  }

  void WritePending() {
    if (pending) Write();
  }

  void Write() {
    pending = false;
    file << row.ToCsv() << '\n';
    file.flush();
  }

  void Stop() {
    WritePending();
    done = true;
    engine->RequestQuit();
  }

  // The ending check comes before the time limit, so a play that ends in the frame where the limit
  // passes keeps its real result.
  void Frame() {
    if (done) return;
    if (ending) {
      Finish();
      return;
    }
    if (playing && Now() - startTime > limit) {
      row.result = "hung";
      Finish();
      // Finish may already have stopped the run on the last allowed try. The second call then
      // finds nothing pending, so no row is written twice.
      Stop();
      return;
    }
    if (!playing && Now() - waitSince > limit) {
      // Nothing started for as long as a whole play may last: the next level is hung before it.
      WritePending();
      // Read before `row` is cleared, as the level and attempt below depend on it.
      const bool won = row.Won();
      row = {};
      row.seed = seed;
      row.skill = skill;
      // After a win of level 4 this gives level 5, attempt 1; after a loss of level 4 on try 2,
      // level 4, attempt 3; if no play ever started, level 1, attempt 1.
      row.level = lastLevel > 0 && won ? lastLevel + 1 : std::max(lastLevel, 1);
      row.attempt = lastLevel > 0 && !won ? tries + 1 : 1;
      row.result = "hung";
      Write();
      Stop();
    }
  }
};

}  // namespace

// Each handler captures the shared pointer, which keeps the Probe alive after this function
// returns; the raw pointer serves only as the subscription's owner.
void BalanceProbe::Install(AppContext& context, GameBot& bot) {
  auto probe = std::make_shared<Probe>();
  Probe* owner = probe.get();
  probe->engine = &context.engine;
  probe->seed = context.options.seed.value_or(0);
  probe->skill = bot.skill().name;
  probe->levels = context.options.balanceLevels.value_or(1);
  probe->maxTries = context.options.maxTries;
  probe->limit = context.options.levelLimit;

  const std::filesystem::path path = platform::DataDirectory::Get() / "levels.csv";
  std::error_code ec;
  // Checked before opening, since opening for append creates the file. Rows of an earlier run are
  // kept, and the header goes only into a new or empty file.
  const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
  probe->file.open(path, std::ios::app);
  if (!probe->file) {
    platform::Log::Error("[Balance] Cannot write " + path.string() + ": no rows are kept");
  } else if (fresh) {
    probe->file << balance::BalanceRow::Header() << '\n';
    probe->file.flush();
  }

  using namespace game::core;
  // A life set during a play is ignored, so it neither restarts the row nor changes the full life
  // that damage is taken from.
  PlayerEvents::onSetPlayerLife.Subscribe(owner, [probe](float life) {
    if (probe->done || probe->playing) return;
    probe->fullLife = life;
    probe->Start();
  });
  PlayerEvents::onUpdatePlayerLife.Subscribe(owner, [probe](float damage) {
    if (probe->playing && !probe->ending) probe->damage += damage;
  });
  const auto end = [probe](const char* result) {
    if (!probe->playing) return;
    // The last zombie and the gunner can fall in the same frame: the win is what the record
    // keeps (the next level is loaded), so a win overrides a defeat of the same frame.
    if (probe->ending && std::string_view(result) != "win") return;
    probe->row.result = result;
    probe->ending = true;
  };
  LevelEvents::onLevelWin.Subscribe(owner, [end, probe] {
    if (!probe->playing) probe->WinAfterDefeat();
    else end("win");
  });
  LevelEvents::onLevelDefeat.Subscribe(owner, [end] { end("defeat"); });
  WaveEvents::onKillEnemy.Subscribe(owner, [probe](game::enemy::EnemyLifeSystem&) {
    if (probe->playing && !probe->ending) ++probe->row.kills;
  });
  // Unlike the other counters this one does not check `ending`, so a prize paid later in the final
  // frame still counts.
  WaveEvents::onGetPrizeFromEnemy.Subscribe(owner, [probe](int32_t prize) {
    if (probe->playing) probe->row.earned += prize;
  });
  GridEvents::onCreateNewItem.Subscribe(owner, [probe](ITEM_TYPE) {
    if (probe->playing && !probe->ending) ++probe->row.purchases;
  });
  FXEvents::onMergeFX.Subscribe(owner, [probe](const platform::Vec3&) {
    if (probe->playing && !probe->ending) ++probe->row.merges;
  });
  const auto equipped = [probe] {
    if (probe->playing && !probe->ending) ++probe->row.equips;
  };
  PlayerEvents::onNewGunSkin.Subscribe(owner, [equipped](int32_t) { equipped(); });
  PlayerEvents::onNewBulletSkin.Subscribe(owner, [equipped](int32_t) { equipped(); });
  PlayerEvents::onNewMagazine.Subscribe(owner, [equipped] { equipped(); });
  context.engine.onFrameEnd.Subscribe([probe] { probe->Frame(); });
  // Writes a finished row that no later play came to write. A play still going on leaves no row.
  context.onSummary.Subscribe([probe](nlohmann::ordered_json& summary) {
    probe->WritePending();
    summary["balance"] = {{"levels", probe->levels}, {"lastLevel", probe->lastLevel}, {"tries", probe->tries}};
  });
}

}  // namespace app
