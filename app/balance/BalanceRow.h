#pragma once
// One row of a balance run's levels.csv: one level played by one bot.
//
//   seed,skill,level,try,result,gameSeconds,kills,moneyStart,moneyEnd,earned,purchases,merges,
//   equips,weaponLevel,ammoLevel,magazineLevel,lifeLeft,waveReached,waves
//
// `level` counts from 1 as the player sees it, `try` from 1 for each level; `result` is "win" or
// "defeat", or "hung" (the play ran past its time limit, or nothing started) or "failed" (the
// game process died); a hung or failed row ends its seed's run. `gameSeconds` runs from the
// level's start (the gunner ready) to its end; `earned` is the prize money of the play's kills;
// the equipment levels are the gunner's at the end; `waveReached` counts from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

struct BalanceRow {
  uint32_t seed = 0;
  std::string skill;
  int level = 0;
  int attempt = 0;  // the `try` column
  std::string result;
  double gameSeconds = 0;
  int kills = 0;
  int64_t moneyStart = 0, moneyEnd = 0, earned = 0;
  int purchases = 0, merges = 0, equips = 0;
  int weaponLevel = 0, ammoLevel = 0, magazineLevel = 0;
  double lifeLeft = 0;
  int waveReached = 0, waves = 0;

  bool Won() const { return result == "win"; }
  bool Played() const { return result == "win" || result == "defeat"; }

  static const char* Header();
  std::string ToCsv() const;
  // Empty for a line that is not a row (with `error` set).
  static std::optional<BalanceRow> FromCsv(std::string_view line, std::string* error = nullptr);
  // Seed, skill, level, try: the order of a whole run's file.
  static bool Before(const BalanceRow& a, const BalanceRow& b);
};

// Reads a levels.csv: its header must be ours; rows are appended to `out`. False with `error`
// for a file that cannot be read or a line that is not a row (its number is named).
bool ReadCsv(const std::string& path, std::vector<BalanceRow>& out, std::string& error);
bool WriteCsv(const std::string& path, const std::vector<BalanceRow>& rows, std::string& error);

}  // namespace balance
