#pragma once
// The rows of a balance run: installed on a bot run with --balance M, it writes one row per level
// played (app/balance/BalanceRow.h) to levels.csv in the run's data folder, each row flushed as
// soon as it is written, so a run that dies keeps the rows of the levels it finished.
//
// A play starts when the gunner is ready (his life is set) and ends with the win or the defeat;
// its row is filled in at the end of that frame, once the last prize is paid, and written when
// the next play starts or the run ends. A win after a defeat of the same play (the magazine in
// hand still fires on the defeat screen and can kill the last zombie) turns the row into a win,
// since the record moves on to the next level; so does a win in the defeat's own frame. The run quits after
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
