#pragma once
// One line per wave and per level as the game goes, for a newcomer watching a headless run
// (--progress; scripts/play.sh without a display):
//
//   Level 1: wave 1/3
//   Level 1: wave 2/3 (3 zombies down, 14.2 s)
//   Level 1 won in 52.4 s: 13 zombies, 130$ earned
//   Level 2 lost after 31.0 s in wave 2/3: 5 zombies
//
// The lines go to `out` (none when it is null). With `levels` above zero the run stops once that
// many levels have ended (won or lost): --levels N.

#include <iosfwd>

#include "app/AppMain.h"

namespace app {

class ProgressReport {
public:
  static void Install(AppContext& context, std::ostream* out, int levels);
};

}  // namespace app
