#pragma once
// The figures of a long run, to show that playing level after level leaves nothing behind.
//
// After every level (won or lost) the probe waits for the level's scene to be unloaded and the
// frame's deferred destruction to finish, then takes a sample: the process's resident memory,
// the live components and routines, and the handler count of every process-wide event channel
// (the game's static channels, the framework's static signals and its event bus, the touch
// manager's events, the engine's own signals and the log's listeners). Every error, assertion
// and exception logged is counted.
//
// Installed on a bot run with --soak LEVELS: the run stops once that many levels are played (a
// headless run without --seconds has ten minutes of game time per level asked), and the summary
// line gains
//   "soak":{"levels":N,"levelsAsked":A,["stoppedShort":"..."],"errors":E,"firstErrors":[...],"maxRssKiB":M,"rssKiBByTenth":[...],
//           "heapKiBByTenth":[...],
//           "rssGrowthKiB":G,"changedHandlers":{"channel":[first,last]},"first":SAMPLE,"warm":SAMPLE,"last":SAMPLE}
// where a SAMPLE is {"level":L,"rssKiB":R,"heapKiB":H,"liveComponents":C,"routines":T,"handlers":{...}},
// "first" is taken after the first level, "warm" after the warm-up (a tenth of the levels, from
// 1 to 10) and "last" after the last level; G is last's resident memory less warm's. A sound run
// has no errors, no changed handlers and a growth of a few MiB at most (scripts/soak.sh). A run
// that ends before its levels are played says so in "stoppedShort" and exits with 1.

#include <map>
#include <string>

#include "app/AppMain.h"

namespace app {

class SoakProbe {
public:
  // Handler counts of every process-wide channel, by "Channel.event" name.
  static std::map<std::string, int> HandlerCounts(platform::Engine& engine);
  // The process's resident set in KiB (0 where it cannot be read).
  static long ResidentKiB();
  // The heap's bytes in use (allocated and not freed) in KiB, as the allocator counts them.
  static long HeapInUseKiB();
  // Samples after every level of `context`'s run and quits after `levels` levels.
  static void Install(AppContext& context, int levels);
};

}  // namespace app
