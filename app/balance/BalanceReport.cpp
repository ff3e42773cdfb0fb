/*
 * Turns the figures of a run, and of a baseline run if there is one, into the text of one HTML
 * page. Each chart takes the same path: a picker function chooses one figure per level, the levels
 * become one series per skill, and the series are laid out and drawn as SVG. The baseline's series
 * go into the same chart after the run's own, so both share one scale. Nothing is kept between
 * calls and nothing is written to disk here; the caller gets a string. Labels and skill names are
 * escaped where they enter the markup.
 */
#include "app/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

namespace balance {

namespace {

// Replaces the four characters that would break markup. The single quote passes through unchanged,
// so the result fits element text and double-quoted attributes only. Bytes of multi-byte UTF-8
// characters never equal these ASCII characters and are copied as they are.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The two known skills keep their colour wherever they stand in the run. Any other skill is
// coloured by its position, and the known ones use up positions too: a third skill after careful
// and careless has index 2 and gets "#5c940d". From the fifth position on the colours repeat.
const char* SkillColour(const std::string& skill, int index) {
  if (skill == "careful") return "#1f6fb4";
  if (skill == "careless") return "#d9480f";
  static const char* others[] = {"#2b8a3e", "#862e9c", "#5c940d", "#c2255c"};
  return others[index % 4];
}

// One curve of a chart. The points are joined in the order they are stored, so they must be added
// by rising level. `low` and `high` are filled in pairs, and an empty `low` means that no band is
// drawn.
struct Series {
  std::string name;
  std::string colour;
  bool dashed = false;
  std::vector<std::pair<double, double>> points;  // level, value
  std::vector<std::pair<double, double>> low, high;  // an optional band
};

// A round step for about `count` ticks over `span`.
double NiceStep(double span, int count) {
  // Without this, a zero or negative span would reach the logarithm below.
  if (span <= 0) return 1;
  const double raw = span / count;
  // The power of ten at or below the raw step; the loop then takes the first round multiple that
  // is not smaller. A span of 12 with 5 ticks gives raw 2.4, power 1 and step 2.5; a span of 37
  // gives raw 7.4 and step 10.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  // Reached only if rounding in the logarithm leaves the raw step just above ten times the power.
  return 10 * power;
}

// For percentages `v` is a share, so 0.6 reads "60 %". Otherwise whole numbers and values from
// 1000 up lose their decimals, and the rest keep one, as in "2.5".
std::string Tick(double v, bool percent) {
  if (percent) return fmt::format("{:.0f} %", v * 100);
  if (std::abs(v) >= 1000) return fmt::format("{:.0f}", v);
  // Tick values come from adding the step repeatedly, so a whole number may be off by a tiny
  // amount; the tolerance still prints it without ".0".
  if (std::abs(v - std::round(v)) < 1e-9) return fmt::format("{:.0f}", v);
  return fmt::format("{:.1f}", v);
}

// A line chart of values by level: axes with ticks and labels, a legend under the title.
std::string LineChart(const std::string& title, const std::string& yLabel, const std::vector<Series>& series,
                      bool percent, std::optional<double> fixedMax = std::nullopt,
                      std::optional<double> goal = std::nullopt) {
  // Sizes in SVG units. The plot's height is fixed, and the whole image grows with the legend
  // instead of squeezing the curves.
  constexpr double W = 860, left = 70, right = 20, bottom = 50, plotHeight = 296;
  // The legend's entries in rows under the title, as many to a row as fit.
  std::vector<std::pair<double, double>> legendAt;  // x, y of each series' entry
  double lx = left, ly = 44;
  for (const Series& s : series) {
    // An estimate, as no font is measured here: 32 up to the text, 12 of gap, and 7 for each byte
    // of the name. "careful" takes 44 + 49 = 93.
    const double width = 44 + 7.0 * static_cast<double>(s.name.size());
    // The first test keeps an entry wider than the whole row where it is; without it, such an
    // entry would leave an empty row above itself.
    if (lx > left && lx + width > W - right) {
      lx = left;
      ly += 18;
    }
    legendAt.emplace_back(lx, ly);
    lx += width;
  }
  // One legend row gives top 64 and height 64 + 296 + 50 = 410; each further row adds 18 to both.
  const double top = ly + 20, H = top + plotHeight + bottom;
  const double pw = W - left - right, ph = plotHeight;
  // The scale has to cover all series, the baseline's included. Only the upper edge of a band is
  // looked at, which relies on the lower edge not exceeding it.
  double xMax = 1, yMax = 0;
  for (const Series& s : series) {
    for (const auto& [x, y] : s.points) {
      xMax = std::max(xMax, x);
      yMax = std::max(yMax, y);
    }
    for (const auto& [x, y] : s.high) yMax = std::max(yMax, y);
  }
  if (goal) yMax = std::max(yMax, *goal);
  // Set before the step is chosen, so that the step suits the fixed maximum: 1.0 gives a step of
  // 0.2, which means grid lines at 0 %, 20 % and so on to 100 %.
  if (fixedMax) yMax = *fixedMax;
  const double yStep = NiceStep(yMax > 0 ? yMax : 1, 5);
  // Rounds the top up to a whole number of steps, so the highest grid line is the plot's upper
  // edge: 12 with step 2.5 becomes 12.5. The small subtraction stops a value already on a step
  // from gaining another one through rounding. With no positive value the axis is one step high,
  // which keeps `Y` from dividing by zero.
  yMax = yMax > 0 ? std::ceil(yMax / yStep - 1e-9) * yStep : yStep;
  // The rounding above may have moved a fixed maximum, so it is put back.
  if (fixedMax) yMax = *fixedMax;
  const double xMin = 1;
  // Levels are spread from the left edge to the right one: with levels 1 to 11, level 6 lies at 70
  // + 0.5 * 770 = 455. If level 1 is the only one, it goes in the middle, as the division would be
  // by zero.
  const auto X = [&](double x) { return left + (xMax > xMin ? (x - xMin) / (xMax - xMin) : 0.5) * pw; };
  // SVG's y grows downwards, so the value 0 lies at the bottom of the plot and `yMax` at its top.
  const auto Y = [&](double y) { return top + ph - (y / yMax) * ph; };

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" height=\"{1}\" role=\"img\">"
      "<rect x=\"0\" y=\"0\" width=\"{0}\" height=\"{1}\" fill=\"#fff\"/>"
      "<text x=\"{2}\" y=\"22\" font-size=\"16\" font-weight=\"bold\">{3}</text>",
      W, H, left, Escape(title));
  // Grid and y ticks.
  for (double y = 0; y <= yMax + 1e-9; y += yStep) {
    svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e3e3e3\"/>"
                       "<text x=\"{3}\" y=\"{4:.1f}\" font-size=\"12\" text-anchor=\"end\">{5}</text>",
                       left, left + pw, Y(y), left - 6, Y(y) + 4, Tick(y, percent));
  }
  // x ticks: every level up to 20, else every fifth.
  const int every = xMax <= 20 ? 1 : 5;
  for (int x = 1; x <= static_cast<int>(xMax); ++x) {
    // Level 1 is not a multiple of five and needs its own exception: a long axis is marked 1, 5,
    // 10, 15 and so on.
    if (x != 1 && x % every != 0) continue;
    svg += fmt::format("<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#999\"/>"
                       "<text x=\"{0:.1f}\" y=\"{3}\" font-size=\"12\" text-anchor=\"middle\">{4}</text>",
                       X(x), top + ph, top + ph + 5, top + ph + 19, x);
  }
  svg += fmt::format("<line x1=\"{0}\" x2=\"{0}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#333\"/>"
                     "<line x1=\"{0}\" x2=\"{3}\" y1=\"{2}\" y2=\"{2}\" stroke=\"#333\"/>",
                     left, top, top + ph, left + pw);
  svg += fmt::format("<text x=\"{0}\" y=\"{1}\" font-size=\"13\" text-anchor=\"middle\">level</text>", left + pw / 2,
                     H - 10);
  svg += fmt::format("<text x=\"16\" y=\"{0}\" font-size=\"13\" text-anchor=\"middle\" "
                     "transform=\"rotate(-90 16 {0})\">{1}</text>",
                     top + ph / 2, Escape(yLabel));
  if (goal) {
    svg += fmt::format("<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#2b8a3e\" "
                       "stroke-dasharray=\"2 3\"/><text x=\"{5}\" y=\"{3:.1f}\" font-size=\"11\" fill=\"#2b8a3e\">"
                       "goal {4} (levels 1-10)</text>",
                       left, left + pw, Y(*goal), Y(*goal) - 4, Tick(*goal, percent), left + 6);
  }
  // Bands first, then lines and points.
  for (const Series& s : series) {
    if (s.low.empty()) continue;
    std::string path;
    // The outline runs along the upper edge from left to right, then back along the lower edge
    // from right to left, and is closed by the "Z". Walking the lower edge forwards would make the
    // shape cross itself.
    for (const auto& [x, y] : s.high) path += fmt::format("{}{:.1f},{:.1f} ", path.empty() ? "M" : "L", X(x), Y(y));
    for (auto it = s.low.rbegin(); it != s.low.rend(); ++it) path += fmt::format("L{:.1f},{:.1f} ", X(it->first), Y(it->second));
    svg += fmt::format("<path d=\"{}Z\" fill=\"{}\" fill-opacity=\"{}\" stroke=\"none\"/>", path, s.colour,
                       s.dashed ? 0.08 : 0.16);
  }
  // Levels that were left out of a series leave no gap: the line runs straight between the
  // neighbours that are there. A series with a single point has no line to show, and its circle
  // alone makes it visible.
  for (const Series& s : series) {
    std::string path;
    for (const auto& [x, y] : s.points) path += fmt::format("{}{:.1f},{:.1f} ", path.empty() ? "M" : "L", X(x), Y(y));
    if (path.empty()) continue;
    svg += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2.2\"{}/>", path, s.colour,
                       s.dashed ? " stroke-dasharray=\"7 4\"" : "");
    for (const auto& [x, y] : s.points)
      svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"{}\"/>", X(x), Y(y), s.dashed ? "#fff" : s.colour);
  }
  for (size_t i = 0; i < series.size(); ++i) {
    const Series& s = series[i];
    // `legendAt` was filled in the order of `series`, so the same index fits both.
    const auto [x, y] = legendAt[i];
    svg += fmt::format("<line x1=\"{0:.1f}\" x2=\"{1:.1f}\" y1=\"{6:.1f}\" y2=\"{6:.1f}\" stroke=\"{2}\" "
                       "stroke-width=\"2.5\"{3}/><text x=\"{4:.1f}\" y=\"{7:.1f}\" font-size=\"12\">{5}</text>",
                       x, x + 26, s.colour, s.dashed ? " stroke-dasharray=\"7 4\"" : "", x + 32, Escape(s.name), y, y + 4);
  }
  svg += "</svg>";
  return svg;
}

using Pick = std::function<double(const LevelFigures&)>;

// `ofWins`: a figure of the seeds that won the level, drawn only where one did.
void AddSeries(std::vector<Series>& out, const ReportRun& run, bool dashed, const std::string& suffix, const Pick& pick,
               bool ofWins, const Pick& low = {}, const Pick& high = {}) {
  // Counts every skill, including those with a fixed colour. A skill coloured by position
  // therefore matches between run and baseline only if it stands at the same place in both.
  int index = 0;
  for (const SkillFigures& s : run.figures.skills) {
    Series series;
    series.name = s.skill + suffix;
    series.colour = SkillColour(s.skill, index++);
    series.dashed = dashed;
    for (const LevelFigures& l : s.levels) {
      // A mean over no seeds would say nothing, so the level gets no point rather than a zero.
      if (l.seeds == 0 || (ofWins && l.won == 0)) continue;
      series.points.emplace_back(l.level, pick(l));
      // `low` and `high` must be passed together: only `low` is tested, and calling an empty
      // std::function throws. The band needs a win even in a chart that is not limited to wins.
      if (low && l.won) {
        series.low.emplace_back(l.level, low(l));
        series.high.emplace_back(l.level, high(l));
      }
    }
    out.push_back(std::move(series));
  }
}

// Builds the series and wraps the drawing in a figure. The label is added to the skill names only
// when there is a baseline, since otherwise nothing needs telling apart. The baseline's series
// come second and are drawn over the run's own.
std::string Chart(const ReportRun& run, const std::optional<ReportRun>& baseline, const std::string& title,
                  const std::string& yLabel, const Pick& pick, bool percent, bool ofWins,
                  std::optional<double> fixedMax = {}, std::optional<double> goal = {}, const Pick& low = {},
                  const Pick& high = {}) {
  std::vector<Series> series;
  const std::string mine = baseline ? " (" + run.label + ")" : "";
  AddSeries(series, run, false, mine, pick, ofWins, low, high);
  if (baseline) AddSeries(series, *baseline, true, " (" + baseline->label + ")", pick, ofWins, low, high);
  return "<figure>" + LineChart(title, yLabel, series, percent, fixedMax, goal) + "</figure>\n";
}

// Checks the three goals against the skill named exactly "careful"; without that skill a sentence
// takes the table's place.
std::string Goals(const RunFigures& f) {
  const SkillFigures* careful = nullptr;
  for (const SkillFigures& s : f.skills)
    if (s.skill == "careful") careful = &s;
  if (!careful) return "<p>No careful player in this run: the goals are for him.</p>\n";
  // Starting values outside the range of a share: -1 marks level 1 as not played and fails its
  // goal, and 2 is replaced by the first level looked at.
  double level1 = -1, lowest = 2;
  int lowestLevel = 0;
  for (const LevelFigures& l : careful->levels) {
    if (l.level == 1) level1 = l.firstTryWinRate;
    // The strict comparison names the earliest level when several share the lowest rate.
    if (l.level <= 10 && l.firstTryWinRate < lowest) {
      lowest = l.firstTryWinRate;
      lowestLevel = l.level;
    }
  }
  // Neither text is escaped here, because the calls below pass only fixed wording and formatted
  // numbers.
  const auto row = [](bool met, const std::string& goal, const std::string& seen) {
    return fmt::format("<tr><td class=\"{}\">{}</td><td>{}</td><td>{}</td></tr>", met ? "met" : "unmet",
                       met ? "met" : "not met", goal, seen);
  };
  std::string html = "<table class=\"goals\"><tr><th></th><th>goal (careful player)</th><th>this run</th></tr>";
  html += row(level1 >= 0.95, "level 1 won at the first try in at least 95 % of seeds",
              level1 < 0 ? "level 1 not played" : fmt::format("{:.1f} %", level1 * 100));
  html += row(lowest >= 0.6, "no level among the first ten below 60 % at the first try",
              lowestLevel ? fmt::format("lowest: level {} at {:.1f} %", lowestLevel, lowest * 100) : "none played");
  html += row(careful->twoDefeatsInARow == 0, "no seed with two defeats in a row in the first five levels",
              fmt::format("{} of {} seeds", careful->twoDefeatsInARow, careful->seeds));
  return html + "</table>\n";
}

// One row for each level in the figures, including levels that the charts leave out because nobody
// won them.
std::string LevelTable(const SkillFigures& s) {
  std::string html = fmt::format(
      "<h3>{} player: {} seeds, {} with two defeats in a row in levels 1-5</h3>\n<table><tr><th>level</th>"
      "<th>seeds</th><th>won 1st try</th><th>won</th><th>tries to win</th><th>most tries</th>"
      "<th>time to win, median (p10-p90) s</th><th>earned $</th><th>money at win $</th>"
      "<th>weapon / ammo / magazine</th><th>hung / failed</th></tr>\n",
      Escape(s.skill), s.seeds, s.twoDefeatsInARow);
  for (const LevelFigures& l : s.levels) {
    html += fmt::format(
        "<tr><td>{}</td><td>{}</td><td>{:.1f} %</td><td>{}</td><td>{:.2f}</td><td>{}</td><td>{:.1f} ({:.1f}-{:.1f})</td>"
        "<td>{:.0f}</td><td>{:.0f}</td><td>{:.2f} / {:.2f} / {:.2f}</td><td>{} / {}</td></tr>\n",
        l.level, l.seeds, l.firstTryWinRate * 100, l.won, l.triesToWin, l.maxTries, l.timeToWinMedian, l.timeToWinP10,
        l.timeToWinP90, l.earned, l.moneyEnd, l.weapon, l.ammo, l.magazine, l.hung, l.failed);
  }
  return html + "</table>\n";
}

std::string Summary(const ReportRun& run) {
  const RunFigures& f = run.figures;
  std::string skills;
  for (const SkillFigures& s : f.skills) skills += (skills.empty() ? "" : ", ") + s.skill;
  // Guards against a wall time of zero, for which the speed is shown as 0. 1200 games in 60
  // seconds give 20 a second.
  const double perSecond = f.wallSeconds > 0 ? f.games / f.wallSeconds : 0;
  return fmt::format(
      "<table class=\"run\"><tr><th>data</th><td>{}</td></tr><tr><th>games (level plays)</th><td>{}</td></tr>"
      "<tr><th>game time simulated</th><td>{:.2f} h</td></tr><tr><th>wall time</th><td>{:.1f} s on {} cores "
      "({:.0f} level plays a second)</td></tr><tr><th>seeds</th><td>{}</td></tr><tr><th>skills</th><td>{}</td></tr>"
      "<tr><th>hung / failed games</th><td>{} / {}</td></tr></table>\n",
      Escape(run.label), f.games, f.gameHours, f.wallSeconds, f.cores, perSecond, f.seeds, Escape(skills), f.hung,
      f.failed);
}

}  // namespace

// Puts the page together from top to bottom. Without a baseline, the comparison, its goals and the
// dashed curves drop out, and the rest stays the same.
std::string RenderReport(const ReportRun& run, const std::optional<ReportRun>& baseline) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Balance report</title>\n<style>"
      "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:24px;color:#222;max-width:1000px}"
      "table{border-collapse:collapse;margin:8px 0 18px}td,th{border:1px solid #ccc;padding:3px 8px;font-size:13px;"
      "text-align:right}th{background:#f1f3f5}table.run td,table.run th,table.goals td,table.goals th{text-align:left}"
      "td.met{color:#2b8a3e;font-weight:bold}td.unmet{color:#c92a2a;font-weight:bold}figure{margin:10px 0}"
      "</style></head><body>\n<h1>Balance report</h1>\n";
  html += Summary(run);
  if (baseline) {
    html += "<h2>Compared with</h2>\n" + Summary(*baseline);
    html += "<p>Solid lines: " + Escape(run.label) + ". Dashed lines: " + Escape(baseline->label) + ".</p>\n";
  }
  html += "<h2>Goals</h2>\n" + Goals(run.figures);
  if (baseline) html += "<p>Baseline (" + Escape(baseline->label) + "):</p>" + Goals(baseline->figures);
  html += "<h2>The curve</h2>\n";
  // The axis is fixed at 100 % so that this chart looks alike from run to run. The goal line at
  // 0.6 is the limit that `Goals` tests for the first ten levels, so the two must change together.
  html += Chart(run, baseline, "Won at the first try", "share of seeds",
                [](const LevelFigures& l) { return l.firstTryWinRate; }, true, false, 1.0, 0.6);
  html += Chart(run, baseline, "Tries to win (mean of the seeds that won)", "tries",
                [](const LevelFigures& l) { return l.triesToWin; }, false, true);
  // The only chart with a band. The two empty arguments skip the fixed maximum and the goal line
  // to reach the band's pickers.
  html += Chart(run, baseline, "Time to win: median, band 10th-90th percentile", "game seconds",
                [](const LevelFigures& l) { return l.timeToWinMedian; }, false, true, {}, {},
                [](const LevelFigures& l) { return l.timeToWinP10; }, [](const LevelFigures& l) { return l.timeToWinP90; });
  // Not limited to wins, so a level that every seed lost still shows what was earned there.
  html += Chart(run, baseline, "Money earned in the level (all tries, mean)", "$",
                [](const LevelFigures& l) { return l.earned; }, false, false);
  html += Chart(run, baseline, "Weapon level reached at the win (mean)", "weapon level",
                [](const LevelFigures& l) { return l.weapon; }, false, true);
  html += Chart(run, baseline, "Ammunition level reached at the win (mean)", "ammunition level",
                [](const LevelFigures& l) { return l.ammo; }, false, true);
  html += Chart(run, baseline, "Magazine level reached at the win (mean)", "magazine level",
                [](const LevelFigures& l) { return l.magazine; }, false, true);
  html += "<h2>By level</h2>\n";
  // Only this run gets tables by level; the baseline appears in the summary, the goals and the
  // charts.
  for (const SkillFigures& s : run.figures.skills) html += LevelTable(s);
  if (!run.problems.empty()) {
    html += "<h2>Hung and failed games</h2>\n<table><tr><th>seed</th><th>skill</th><th>level</th><th>try</th>"
            "<th>result</th><th>game seconds</th></tr>\n";
    for (const BalanceRow& r : run.problems)
      html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td></tr>\n", r.seed,
                          Escape(r.skill), r.level, r.attempt, Escape(r.result), r.gameSeconds);
    html += "</table>\n";
  }
  // The figures for a reader that checks them; "</" never occurs inside (no text field holds it).
  std::string figures = ToJson(run.figures).dump();
  // A closing tag inside the JSON would end the script element early. JSON allows a slash to be
  // written with a backslash before it, so a parser still reads the same text. The replacement
  // does not contain the searched pair, so the loop moves on and ends.
  size_t at = 0;
  while ((at = figures.find("</", at)) != std::string::npos) figures.replace(at, 2, "<\\/");
  html += "<script type=\"application/json\" id=\"figures\">" + figures + "</script>\n</body></html>\n";
  return html;
}

}  // namespace balance
