#pragma once
// The rows of a balance run: installed on a bot run with --levels M, it writes one row per level
// played (app/balance/BalanceRow.h) to levels.csv in the run's data folder, each row flushed as
// soon as its level ends, so a run that dies keeps the rows of the levels it finished.
//
// A play starts when the gunner is ready (his life is set) and ends with the win or the defeat;
// its row is written at the end of that frame, once the last prize is paid (a win and a defeat
// in one frame make a win: the record has moved on to the next level). The run quits after
// the win of level M, after --max-tries plays of one level, or with a "hung" row when one play
// (or the wait for the next one) runs past --level-limit seconds of game time.

#include "app/AppMain.h"

namespace app {

class GameBot;

class BalanceProbe {
public:
  static void Install(AppContext& context, GameBot& bot);
};

}  // namespace app
