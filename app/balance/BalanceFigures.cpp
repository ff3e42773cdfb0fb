/*
 * Turns the rows of a balance run into figures per skill and level, then into JSON. The rows are
 * copied and sorted, grouped by skill through pointers into that copy, and regrouped by level and
 * seed, so each seed's tries of a level can be summed up to its win. Means are kept as running
 * sums and divided once a level's seeds are done. The JSON step only rounds and lays out what was
 * computed.
 */
#include "app/balance/BalanceFigures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace balance {

double Percentile(std::vector<double> values, double p) {
  // Without this, size() - 1 would wrap around for an empty list.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The rank is a fractional index: for 10, 20, 40 and p = 0.9 it is 1.8, so the result lies 0.8
  // of the way from 20 to 40, which is 36.
  const double rank = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  const size_t low = static_cast<size_t>(std::floor(rank));
  // At p = 1, or with a single value, low is already the last index, so high must stop there too.
  const size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

RunFigures ComputeFigures(const std::vector<BalanceRow>& input, double wallSeconds, int cores) {
  // The groups below hold pointers into this vector, so it must not be resized or reordered after
  // the sort.
  std::vector<BalanceRow> rows = input;
  std::stable_sort(rows.begin(), rows.end(), BalanceRow::Before);
  RunFigures run;
  run.wallSeconds = wallSeconds;
  run.cores = cores;
  std::set<uint32_t> seeds;
  std::map<std::string, std::vector<const BalanceRow*>> bySkill;
  double seconds = 0;
  for (const BalanceRow& r : rows) {
    seeds.insert(r.seed);
    bySkill[r.skill].push_back(&r);
    if (r.Played()) ++run.games;
    if (r.result == "hung") ++run.hung;
    if (r.result == "failed") ++run.failed;
    // Time counts for every row, hung and failed ones included, though those are counted apart
    // from games.
    seconds += r.gameSeconds;
  }
  run.seeds = static_cast<int>(seeds.size());
  run.gameHours = seconds / 3600;

  // Careful first, then the others by name.
  std::vector<std::string> order;
  for (const auto& [skill, list] : bySkill) order.push_back(skill);
  // The stable partition keeps the map's alphabetical order among the remaining skills.
  std::stable_partition(order.begin(), order.end(), [](const std::string& s) { return s == "careful"; });

  for (const std::string& skill : order) {
    const std::vector<const BalanceRow*>& list = bySkill[skill];
    SkillFigures sf;
    sf.skill = skill;
    // One seed's rows of one level, in try order.
    std::map<int, std::map<uint32_t, std::vector<const BalanceRow*>>> byLevel;
    std::map<uint32_t, std::vector<const BalanceRow*>> bySeed;
    for (const BalanceRow* r : list) {
      byLevel[r->level][r->seed].push_back(r);
      bySeed[r->seed].push_back(r);
    }
    sf.seeds = static_cast<int>(bySeed.size());
    for (const auto& [seed, plays] : bySeed) {
      (void)seed;
      // Only adjacent defeats count: defeat, win, defeat leaves twice false, while three defeats
      // in a row still add the seed once. Any other result resets lastLost.
      bool lastLost = false, twice = false;
      for (const BalanceRow* r : plays) {
        // Stopping here instead of skipping relies on the sort having put a seed's rows in level
        // order.
        if (r->level > 5) break;
        const bool lost = r->result == "defeat";
        if (lost && lastLost) twice = true;
        lastLost = lost;
      }
      if (twice) ++sf.twoDefeatsInARow;
    }
    for (const auto& [level, perSeed] : byLevel) {
      LevelFigures lf;
      lf.level = level;
      std::vector<double> times;
      double tries = 0, earned = 0, money = 0, weapon = 0, ammo = 0, magazine = 0;
      for (const auto& [seed, plays] : perSeed) {
        (void)seed;
        ++lf.seeds;
        // The list has at least one row, since its map entry was made by a push_back. The attempt
        // is checked as well, so a list starting at a later try does not pass for a first-try win.
        if (plays.front()->attempt == 1 && plays.front()->Won()) ++lf.firstTryWins;
        double time = 0;
        int64_t prizes = 0;
        for (const BalanceRow* r : plays) {
          if (r->result == "hung") ++lf.hung;
          if (r->result == "failed") ++lf.failed;
          // Time and prizes are added before the win test so that lost tries count: a loss of 40 s
          // and then a win of 30 s give a time to win of 70 s.
          time += r->gameSeconds;
          prizes += r->earned;
          if (!r->Won()) continue;
          ++lf.won;
          // The winning row's own attempt number is the count of tries, so wins at attempts 1 and
          // 3 average to 2.
          tries += r->attempt;
          lf.maxTries = std::max(lf.maxTries, r->attempt);
          times.push_back(time);
          money += static_cast<double>(r->moneyEnd);
          weapon += r->weaponLevel;
          ammo += r->ammoLevel;
          magazine += r->magazineLevel;
        }
        earned += static_cast<double>(prizes);
      }
      lf.firstTryWinRate = lf.seeds ? static_cast<double>(lf.firstTryWins) / lf.seeds : 0;
      // Prizes are averaged over all seeds that played the level, whereas the means below cover
      // wins only.
      lf.earned = lf.seeds ? earned / lf.seeds : 0;
      // With no win these means stay 0, as do the percentiles of the empty times; won tells such a
      // level from a real zero.
      if (lf.won) {
        lf.triesToWin = tries / lf.won;
        lf.moneyEnd = money / lf.won;
        lf.weapon = weapon / lf.won;
        lf.ammo = ammo / lf.won;
        lf.magazine = magazine / lf.won;
      }
      lf.timeToWinMedian = Percentile(times, 0.5);
      lf.timeToWinP10 = Percentile(times, 0.1);
      lf.timeToWinP90 = Percentile(times, 0.9);
      sf.levels.push_back(lf);
    }
    run.skills.push_back(std::move(sf));
  }
  return run;
}

namespace {
// v to `digits` decimals, as the nearest double to that decimal.
double Round(double v, int digits) {
  // For example, 0.66666 to 3 digits becomes 666.66, rounds to 667 and gives 0.667.
  const double scale = std::pow(10.0, digits);
  return std::round(v * scale) / scale;
}
}  // namespace

// The ordered JSON type keeps keys in insertion order, so the order of these statements is the
// order of the output.
nlohmann::ordered_json ToJson(const RunFigures& f) {
  nlohmann::ordered_json j;
  j["games"] = f.games;
  j["gameHours"] = Round(f.gameHours, 6);
  j["wallSeconds"] = Round(f.wallSeconds, 3);
  j["cores"] = f.cores;
  j["seeds"] = f.seeds;
  j["hung"] = f.hung;
  j["failed"] = f.failed;
  // Set explicitly so that a run without skills gives an empty array rather than null.
  j["skills"] = nlohmann::ordered_json::array();
  for (const SkillFigures& s : f.skills) {
    nlohmann::ordered_json js;
    js["skill"] = s.skill;
    js["seeds"] = s.seeds;
    js["twoDefeatsInARow"] = s.twoDefeatsInARow;
    js["levels"] = nlohmann::ordered_json::array();
    for (const LevelFigures& l : s.levels) {
      // Each inner pair starts with a string, which makes the library build one object from the
      // list instead of an array of arrays.
      js["levels"].push_back({{"level", l.level},
                              {"seeds", l.seeds},
                              {"firstTryWins", l.firstTryWins},
                              {"firstTryWinRate", Round(l.firstTryWinRate, 6)},
                              {"won", l.won},
                              {"triesToWin", Round(l.triesToWin, 6)},
                              {"maxTries", l.maxTries},
                              {"timeToWinMedian", Round(l.timeToWinMedian, 3)},
                              {"timeToWinP10", Round(l.timeToWinP10, 3)},
                              {"timeToWinP90", Round(l.timeToWinP90, 3)},
                              {"earned", Round(l.earned, 3)},
                              {"moneyEnd", Round(l.moneyEnd, 3)},
                              {"weapon", Round(l.weapon, 3)},
                              {"ammo", Round(l.ammo, 3)},
                              {"magazine", Round(l.magazine, 3)},
                              {"hung", l.hung},
                              {"failed", l.failed}});
    }
    j["skills"].push_back(std::move(js));
  }
  return j;
}

}  // namespace balance
