/*
 * Turns level plays into CSV lines and back, one at a time or as whole files. The header, the
 * writer and the parser each spell out the same columns in the same order, so they have to change
 * together. Cells are never quoted; the parser splits at every comma and accepts only plain words
 * as text. Reading stops at the first bad line, and rows appended before it stay in the caller's
 * vector.
 */
#include "app/balance/BalanceRow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <tuple>

#include <fmt/format.h>

namespace balance {

namespace {

// Has to equal the number of names in `Header` and of values in `ToCsv`; `FromCsv` rejects every
// line with another count.
constexpr size_t kColumns = 19;
constexpr size_t kMaxLine = 512;
// Limits the size of the caller's vector, not of one file, so rows read earlier from other files
// count too.
constexpr size_t kMaxRows = 10'000'000;

std::string Number(double v) {
  // Shortest text that reads back as the same number, at a millisecond's precision.
  const double rounded = std::round(v * 1000) / 1000;
  // A small negative such as -0.0001 rounds to minus zero, which would print as "-0"; this makes
  // it a plain 0. 12.34567 becomes 12.346.
  return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
}

// The whole cell must be the number: "12x", an empty cell, a leading space or a value too large
// for the type all fail. The result does not depend on the locale.
template <class T>
bool ParseInt(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseDouble(std::string_view text, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan", which are refused here.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool IsWord(std::string_view text) {
  return !text.empty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

const char* BalanceRow::Header() {
  return "seed,skill,level,try,result,gameSeconds,kills,moneyStart,moneyEnd,earned,purchases,merges,equips,"
         "weaponLevel,ammoLevel,magazineLevel,lifeLeft,waveReached,waves";
}

std::string BalanceRow::ToCsv() const {
  return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}", seed, skill, level, attempt, result,
                     Number(gameSeconds), kills, moneyStart, moneyEnd, earned, purchases, merges, equips, weaponLevel,
                     ammoLevel, magazineLevel, Number(lifeLeft), waveReached, waves);
}

// `error` may be null; then only the empty result tells of the failure.
std::optional<BalanceRow> BalanceRow::FromCsv(std::string_view line, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<BalanceRow> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (line.size() > kMaxLine) return fail("the line is too long");
  std::vector<std::string_view> cells;
  size_t start = 0;
  // Stops at one cell more than allowed, which is enough to see that there are too many. A longer
  // line is therefore reported as having 20 cells. A comma at the end gives an empty last cell.
  while (cells.size() <= kColumns) {
    const size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (cells.size() != kColumns) return fail(fmt::format("{} cells, not {}", cells.size(), kColumns));
  BalanceRow r;
  // The count was checked above, so each index exists.
  bool ok = ParseInt(cells[0], r.seed) && IsWord(cells[1]) && ParseInt(cells[2], r.level) &&
            ParseInt(cells[3], r.attempt) && IsWord(cells[4]) && ParseDouble(cells[5], r.gameSeconds) &&
            ParseInt(cells[6], r.kills) && ParseInt(cells[7], r.moneyStart) && ParseInt(cells[8], r.moneyEnd) &&
            ParseInt(cells[9], r.earned) && ParseInt(cells[10], r.purchases) && ParseInt(cells[11], r.merges) &&
            ParseInt(cells[12], r.equips) && ParseInt(cells[13], r.weaponLevel) && ParseInt(cells[14], r.ammoLevel) &&
            ParseInt(cells[15], r.magazineLevel) && ParseDouble(cells[16], r.lifeLeft) &&
            ParseInt(cells[17], r.waveReached) && ParseInt(cells[18], r.waves);
  if (!ok) return fail("a cell is not of its column's kind");
  // Copies the text, so the row does not depend on the line's buffer.
  r.skill = cells[1];
  r.result = cells[4];
  if (r.result != "win" && r.result != "defeat" && r.result != "hung" && r.result != "failed")
    return fail("the result is not win, defeat, hung or failed");
  if (r.level < 1 || r.attempt < 1) return fail("the level and the try count from 1");
  return r;
}

// A strict order, fit for std::sort. Skills compare alphabetically, so "careful" comes before
// "careless".
bool BalanceRow::Before(const BalanceRow& a, const BalanceRow& b) {
  return std::tie(a.seed, a.skill, a.level, a.attempt) < std::tie(b.seed, b.skill, b.level, b.attempt);
}

bool ReadCsv(const std::string& path, std::vector<BalanceRow>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    // Blank lines count too, so an error names the line as an editor shows it.
    ++number;
    // Accepts files with Windows line ends, where getline leaves the carriage return on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (number == 1) {
      if (line != BalanceRow::Header()) {
        error = path + ": the first line is not the levels.csv header";
        return false;
      }
      continue;
    }
    std::string why;
    auto row = BalanceRow::FromCsv(line, &why);
    if (!row) {
      error = fmt::format("{}:{}: {}", path, number, why);
      return false;
    }
    if (out.size() >= kMaxRows) {
      error = path + ": more rows than a report takes";
      return false;
    }
    out.push_back(std::move(*row));
  }
  // Only a file without a single line gets here; a header with no rows is a valid, empty result.
  if (number == 0) {
    error = path + ": empty, without its header";
    return false;
  }
  return true;
}

bool WriteCsv(const std::string& path, const std::vector<BalanceRow>& rows, std::string& error) {
  std::ofstream out(path, std::ios::trunc);
  out << BalanceRow::Header() << '\n';
  for (const BalanceRow& r : rows) out << r.ToCsv() << '\n';
  out.flush();
  // A stream that failed to open or to write stays failed, so one check after the flush covers all
  // the steps above.
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace balance
