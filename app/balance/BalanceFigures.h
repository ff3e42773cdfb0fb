#pragma once
// The figures of a balance run, computed from its rows alone (and the run's wall time and cores,
// which the rows do not hold). Per skill and level, over the seeds that reached the level:
//   firstTryWinRate  the share of them that won it at the first try
//   triesToWin       the mean number of tries of those that won it (the winning try counted)
//   timeToWin        game seconds of all their tries up to the win: median, 10th and 90th
//                    percentile (linear between the two nearest ranks)
//   earned           the mean prize money of all their tries of the level
//   moneyEnd         the mean money when they won it
//   weapon/ammo/magazine  the mean equipment levels at the win
// and per skill `twoDefeatsInARow`: the seeds that lost twice in a row within the first five
// levels. Rows marked hung or failed are counted apart and end their seed's run.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance/BalanceRow.h"

namespace balance {

struct LevelFigures {
  int level = 0;
  int seeds = 0;  // seeds that played it at least once
  int firstTryWins = 0;
  double firstTryWinRate = 0;
  int won = 0;
  double triesToWin = 0;
  int maxTries = 0;
  double timeToWinMedian = 0, timeToWinP10 = 0, timeToWinP90 = 0;
  double earned = 0, moneyEnd = 0;
  double weapon = 0, ammo = 0, magazine = 0;
  int hung = 0, failed = 0;
};

struct SkillFigures {
  std::string skill;
  int seeds = 0;
  int twoDefeatsInARow = 0;  // within the first five levels
  std::vector<LevelFigures> levels;
};

struct RunFigures {
  int games = 0;  // level plays: rows won or lost
  double gameHours = 0;
  double wallSeconds = 0;
  int cores = 0;
  int seeds = 0;
  int hung = 0, failed = 0;
  std::vector<SkillFigures> skills;
};

// Linear between the two nearest ranks of the sorted values; 0 for none.
double Percentile(std::vector<double> values, double p);

RunFigures ComputeFigures(const std::vector<BalanceRow>& rows, double wallSeconds, int cores);
nlohmann::ordered_json ToJson(const RunFigures& figures);

}  // namespace balance
