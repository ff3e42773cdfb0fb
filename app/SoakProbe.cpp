/*
 * Watches a long run and records whether memory, live components, routines or event subscriptions
 * grow from level to level. A win or defeat arms a sample, a scene unloaded after it releases the
 * sample, and the next frame end takes it. The handlers share one state, which keeps the first,
 * the warm-up and the last sample and a memory series by tenths. Once enough samples are taken the
 * run is asked to quit, and the summary handler writes the report, marking a run that fell short
 * as failed.
 */
#include "app/SoakProbe.h"

#include <fmt/format.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/app/EventBus.h"
#include "framework/input/TouchInputHandler.h"
#include "framework/input/TouchManager.h"
#include "framework/menus/SafeArea.h"
#include "framework/publisher/AdsSafeArea.h"
#include "framework/publisher/Advertisement.h"
#include "game/core/FXEvents.h"
#include "game/core/GridEvents.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/WaveEvents.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"

namespace app {

namespace {

constexpr int kMaxWarmUpLevels = 10;
constexpr size_t kKeptErrors = 5;
constexpr size_t kErrorExcerpt = 300;
// Frames between two reads of the resident memory between samples.
constexpr int kRssEveryFrames = 600;

// One measurement between levels. Its level is the running number of the sample, starting at 1,
// and not the number of the level in the game.
struct Sample {
  int level = 0;
  long rssKiB = 0;
  long heapKiB = 0;
  int liveComponents = 0;
  int routines = 0;
  std::map<std::string, int> handlers;
};

nlohmann::ordered_json ToJson(const Sample& s) {
  nlohmann::ordered_json handlers = nlohmann::ordered_json::object();
  for (const auto& [name, count] : s.handlers) handlers[name] = count;
  return {{"level", s.level},
          {"rssKiB", s.rssKiB},
          {"heapKiB", s.heapKiB},
          {"liveComponents", s.liveComponents},
          {"routines", s.routines},
          {"handlers", std::move(handlers)}};
}

// Lives as long as one of the handlers that hold a shared pointer to it. The two flags form a
// small sequence: samplePending has to be set before an unload counts, and both are cleared
// together when the sample is taken.
struct Soak {
  int levels = 0;
  int warmUpLevel = 1;
  // Samples taken, not wins and defeats seen; the length of the run is measured by this.
  int played = 0;
  bool samplePending = false;  // a level ended: sample once its scene is gone
  bool unloaded = false;
  int errors = 0;
  std::vector<std::string> firstErrors;
  long maxRssKiB = 0;
  // Empty until their sample is taken. Below 20 levels the warm-up level is 1, so first and warm
  // are then the same sample.
  std::optional<Sample> first, warm, last;
  std::vector<long> rssByTenth, heapByTenth;  // after every tenth of the levels
  platform::LogListener logListener;
};

}  // namespace

// Fills the same keys on every call, so that two samples can be compared name by name; a channel
// not entered here cannot show up in changedHandlers. Some entries are sizes rather than
// subscriber counts, such as the scenes and the safe areas. The probe's own subscriptions are
// included, but they are made before the first sample and add the same to each one.
std::map<std::string, int> SoakProbe::HandlerCounts(platform::Engine& engine) {
  using namespace game::core;
  std::map<std::string, int> c;
  c["GridEvents.onCreateNewItem"] = GridEvents::onCreateNewItem.SubscriberCount();
  c["GridEvents.onShakeGrid"] = GridEvents::onShakeGrid.SubscriberCount();
  c["LevelEvents.onLevelWin"] = LevelEvents::onLevelWin.SubscriberCount();
  c["LevelEvents.onLevelDefeat"] = LevelEvents::onLevelDefeat.SubscriberCount();
  c["LevelEvents.onUpdateMoney"] = LevelEvents::onUpdateMoney.SubscriberCount();
  c["PlayerEvents.onAttackPlayer"] = PlayerEvents::onAttackPlayer.SubscriberCount();
  c["PlayerEvents.onNewGunSkin"] = PlayerEvents::onNewGunSkin.SubscriberCount();
  c["PlayerEvents.onNewBulletSkin"] = PlayerEvents::onNewBulletSkin.SubscriberCount();
  c["PlayerEvents.onNewMagazine"] = PlayerEvents::onNewMagazine.SubscriberCount();
  c["PlayerEvents.onSetPlayerLife"] = PlayerEvents::onSetPlayerLife.SubscriberCount();
  c["PlayerEvents.onUpdatePlayerLife"] = PlayerEvents::onUpdatePlayerLife.SubscriberCount();
  c["WaveEvents.onCheckWaveState"] = WaveEvents::onCheckWaveState.SubscriberCount();
  c["WaveEvents.onKillEnemy"] = WaveEvents::onKillEnemy.SubscriberCount();
  c["WaveEvents.onUpdateWave"] = WaveEvents::onUpdateWave.SubscriberCount();
  c["WaveEvents.onGetTargetWaveCount"] = WaveEvents::onGetTargetWaveCount.SubscriberCount();
  c["WaveEvents.onAddEnemy"] = WaveEvents::onAddEnemy.SubscriberCount();
  c["WaveEvents.onGetPrizeFromEnemy"] = WaveEvents::onGetPrizeFromEnemy.SubscriberCount();
  c["FXEvents.onMergeFX"] = FXEvents::onMergeFX.SubscriberCount();

  const auto count = [](size_t n) { return static_cast<int>(n); };
  c["SafeArea.OnSafeAreaChanged"] = count(framework::menus::SafeArea::OnSafeAreaChanged().SubscriberCount());
  c["SafeArea.safeAreas"] = count(framework::menus::SafeArea::SafeAreas().size());
  c["AdsSafeArea.onAdsHeightChanged"] = count(framework::publisher::AdsSafeArea::onAdsHeightChanged().SubscriberCount());
  const framework::app::EventBusHub& bus = framework::app::EventBus::Hub();
  c["EventBus.types"] = count(bus.BoundCount());
  c["EventBus.listeners"] = count(bus.ListenerCount());

  framework::input::TouchManager& touch = framework::input::TouchInputHandler::TOUCH_MANAGER();
  c["TouchManager.OnMove"] = count(touch.OnMove.SubscriberCount());
  c["TouchManager.OnTouchDown"] = count(touch.OnTouchDown.SubscriberCount());
  c["TouchManager.OnNextDown"] = count(touch.OnNextDown.SubscriberCount());
  c["TouchManager.OnTouchHeld"] = count(touch.OnTouchHeld.SubscriberCount());
  c["TouchManager.OnTouchUp"] = count(touch.OnTouchUp.SubscriberCount());
  c["TouchManager.OnTouchUpNoDrag"] = count(touch.OnTouchUpNoDrag.SubscriberCount());
  c["TouchManager.OnTouchUpAfterDrag"] = count(touch.OnTouchUpAfterDrag.SubscriberCount());
  c["TouchManager.OnTap"] = count(touch.OnTap.SubscriberCount());
  c["TouchManager.OnNextTap"] = count(touch.OnNextTap.SubscriberCount());
  c["TouchManager.onSwipe"] = count(touch.onSwipe.SubscriberCount());
  c["TouchManager.onNextSwipe"] = count(touch.onNextSwipe.SubscriberCount());
  c["TouchManager.OnPinchHeld"] = count(touch.OnPinchHeld.SubscriberCount());
  c["TouchManager.OnTurnHeld"] = count(touch.OnTurnHeld.SubscriberCount());

  c["Engine.onFrameEnd"] = count(engine.onFrameEnd.SubscriberCount());
  platform::SceneManager& scenes = engine.scenes();
  c["SceneManager.onSceneLoaded"] = count(scenes.onSceneLoaded.SubscriberCount());
  c["SceneManager.onSceneUnloaded"] = count(scenes.onSceneUnloaded.SubscriberCount());
  c["SceneManager.onActiveSceneChanged"] = count(scenes.onActiveSceneChanged.SubscriberCount());
  c["SceneManager.scenes"] = scenes.SceneCount();
  c["Log.listeners"] = platform::Log::ListenerCount();
  return c;
}

long SoakProbe::HeapInUseKiB() {
  // The allocator reports blocks inside its arenas (uordblks) apart from large ones mapped on
  // their own (hblkhd), so the total needs both. This figure can fall while the resident size
  // stays, because the allocator may keep freed pages.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long SoakProbe::ResidentKiB() {
  // The first two fields are the total and the resident size, both in pages. With pages of 4096
  // bytes the factor below is 4, so 25000 resident pages give 100000 KiB.
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  // A failed read gives 0, which cannot raise the recorded maximum.
  if (!(statm >> size >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void SoakProbe::Install(AppContext& context, int levels) {
  auto soak = std::make_shared<Soak>();
  soak->levels = levels;
  // A tenth of the run, held between 1 and 10: 5 levels give 1, 50 give 5 and 300 give 10.
  soak->warmUpLevel = std::clamp(levels / 10, 1, kMaxWarmUpLevels);
  platform::Engine& engine = context.engine;
  Soak* owner = soak.get();

  soak->logListener = platform::Log::AddListener([soak](platform::LogType type, std::string_view message) {
    if (type != platform::LogType::Error && type != platform::LogType::Assert && type != platform::LogType::Exception)
      return;
    ++soak->errors;
    // Every error is counted, but only the first few texts are kept and each is cut short, so a
    // run that logs the same error all the time does not grow the very memory being measured.
    if (soak->firstErrors.size() < kKeptErrors) soak->firstErrors.emplace_back(message.substr(0, kErrorExcerpt));
  });
  // Clearing unloaded matters when a second level end arrives before the pending sample was taken:
  // the sample then waits for another unload, and the two ends yield one sample.
  const auto levelEnded = [soak] { soak->samplePending = true; soak->unloaded = false; };
  game::core::LevelEvents::onLevelWin.Subscribe(owner, levelEnded);
  game::core::LevelEvents::onLevelDefeat.Subscribe(owner, levelEnded);
  // Unloads with no level end before them are ignored; otherwise they would release the next
  // sample too early.
  engine.scenes().onSceneUnloaded.Subscribe([soak](platform::Scene&) {
    if (soak->samplePending) soak->unloaded = true;
  });
  // The frame's deferred destruction is done when its end is raised.
  engine.onFrameEnd.Subscribe([soak, &engine] {
    // Catches peaks in the middle of a level, which the samples taken between levels would miss.
    if (engine.time().frameCount % kRssEveryFrames == 0) soak->maxRssKiB = std::max(soak->maxRssKiB, ResidentKiB());
    if (!soak->samplePending || !soak->unloaded) return;
    soak->samplePending = soak->unloaded = false;
    const long rss = ResidentKiB();
    soak->maxRssKiB = std::max(soak->maxRssKiB, rss);
    // Braced values are evaluated from left to right: the count goes up first, and the heap is
    // read before HandlerCounts builds its map, so a sample's own map is not part of its heap
    // figure.
    Sample sample{++soak->played, rss, HeapInUseKiB(), engine.LiveComponentCount(), engine.routines().RunningCount(),
                  HandlerCounts(engine)};
    if (!soak->first) soak->first = sample;
    if (sample.level == soak->warmUpLevel) soak->warm = sample;
    // True when the sample reaches the next tenth not yet recorded. With 50 levels, sample 5 gives
    // 50 >= 50 and adds the first entry, and sample 10 gives 100 >= 100 and adds the second. At
    // most one entry is added per sample, so a run of 5 levels ends with 5 entries instead of 10.
    if (static_cast<long>(sample.level) * 10 >= static_cast<long>(soak->levels) * static_cast<long>(soak->rssByTenth.size() + 1))
    {
      soak->rssByTenth.push_back(rss);
      soak->heapByTenth.push_back(sample.heapKiB);
    }
    // The move empties the sample's handler map, so it has to follow the copies into first and
    // warm.
    soak->last = std::move(sample);
    // Checked after the sample is stored, so the last level is in the report before the quit is
    // requested.
    if (soak->played >= soak->levels) engine.RequestQuit();
  });

  context.onSummary.Subscribe([soak, &context](nlohmann::ordered_json& summary) {
    soak->logListener.Reset();
    nlohmann::ordered_json report;
    report["levels"] = soak->played;
    report["levelsAsked"] = soak->levels;
    if (soak->played < soak->levels) {
      // The run's time ran out first: a soak that did not play its levels proves nothing.
      const std::string why =
          fmt::format("the soak stopped short: {} of {} levels played in {} s of game time", soak->played, soak->levels,
                      static_cast<long long>(context.engine.time().time));
      report["stoppedShort"] = why;
      // A failure recorded earlier keeps its text; the shortfall can still be read from
      // stoppedShort.
      if (context.failure.empty()) context.failure = why;
    }
    report["errors"] = soak->errors;
    report["firstErrors"] = soak->firstErrors;
    report["maxRssKiB"] = soak->maxRssKiB;
    report["rssKiBByTenth"] = soak->rssByTenth;
    report["heapKiBByTenth"] = soak->heapByTenth;
    // Growth after the warm-up: the last sample's resident memory above the warm one's.
    if (soak->warm && soak->last) report["rssGrowthKiB"] = soak->last->rssKiB - soak->warm->rssKiB;
    // Compares the first sample, not the warm one, with the last. A count that went from 3 to 5 is
    // written as [3, 5] under its name; equal counts are left out, and with no change at all the
    // entry is an empty object rather than null.
    nlohmann::ordered_json changed = nlohmann::ordered_json::object();
    if (soak->first && soak->last) {
      for (const auto& [name, count] : soak->first->handlers) {
        const auto found = soak->last->handlers.find(name);
        const int now = found == soak->last->handlers.end() ? 0 : found->second;
        if (now != count) changed[name] = {count, now};
      }
    }
    report["changedHandlers"] = std::move(changed);
    // Without a single sample these three entries are missing. The warm one is also missing when
    // the run stopped before its warm-up level, for example after 3 of 50 levels, where that level
    // is 5.
    if (soak->first) report["first"] = ToJson(*soak->first);
    if (soak->warm) report["warm"] = ToJson(*soak->warm);
    if (soak->last) report["last"] = ToJson(*soak->last);
    summary["soak"] = std::move(report);
  });
}

}  // namespace app
