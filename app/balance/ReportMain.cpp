// gunner-balance-report: builds a balance run's report folder from the rows of its games.
//
//   gunner-balance-report --out DIR [--wall S] [--cores N] [--label TEXT] [--compare DIR] INPUT...
//
// Each INPUT is a levels.csv or a report folder (its levels.csv and run.json: shards merged this
// way give the report of the whole run; the wall time is the longest shard's, the cores add up).
// Writes DIR/levels.csv (every row, in seed, skill, level, try order), DIR/figures.json,
// DIR/run.json and DIR/report.html; --compare draws another report folder's curves beside.
// Exit status 0 when written, 1 when an input cannot be read, 2 for a bad command line.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/balance/BalanceFigures.h"
#include "app/balance/BalanceReport.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

struct Loaded {
  std::vector<balance::BalanceRow> rows;
  double wall = 0;
  int cores = 0;
  std::string label;
};

bool ReadJson(const fs::path& path, ordered_json& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = ordered_json::parse(text.str(), nullptr, false);
  return out.is_object();
}

bool Load(const std::string& input, Loaded& into, std::string& error) {
  std::error_code ec;
  fs::path csv = input;
  if (fs::is_directory(input, ec)) {
    csv = fs::path(input) / "levels.csv";
    ordered_json run;
    if (ReadJson(fs::path(input) / "run.json", run)) {
      into.wall = std::max(into.wall, run.value("wallSeconds", 0.0));
      into.cores += run.value("cores", 0);
      if (into.label.empty()) into.label = run.value("label", std::string());
    }
  }
  return balance::ReadCsv(csv.string(), into.rows, error);
}

balance::ReportRun MakeRun(const Loaded& loaded, const std::string& label) {
  balance::ReportRun run;
  run.label = label.empty() ? "shipped data" : label;
  run.figures = balance::ComputeFigures(loaded.rows, loaded.wall, loaded.cores);
  for (const balance::BalanceRow& r : loaded.rows)
    if (!r.Played()) run.problems.push_back(r);
  std::sort(run.problems.begin(), run.problems.end(), balance::BalanceRow::Before);
  return run;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds a balance run's report folder from its levels.csv files or report folders.",
               "gunner-balance-report"};
  std::string out, label, compare;
  double wall = -1;
  int cores = -1;
  std::vector<std::string> inputs;
  app.add_option("--out", out, "The report folder to write")->required();
  app.add_option("--wall", wall, "Wall seconds of the run (default: the inputs' own)")->check(CLI::Range(0.0, 1e9));
  app.add_option("--cores", cores, "Cores the run used (default: the inputs' own)")->check(CLI::Range(0, 100000));
  app.add_option("--label", label, "What the run played: the shipped data, or its overrides");
  app.add_option("--compare", compare, "A report folder to draw beside this run")->check(CLI::ExistingDirectory);
  app.add_option("inputs", inputs, "levels.csv files or report folders")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  Loaded loaded;
  for (const std::string& input : inputs) {
    std::string error;
    if (!Load(input, loaded, error)) {
      std::cerr << "gunner-balance-report: " << error << "\n";
      return 1;
    }
  }
  if (wall >= 0) loaded.wall = wall;
  if (cores >= 0) loaded.cores = cores;
  if (label.empty()) label = loaded.label;
  std::sort(loaded.rows.begin(), loaded.rows.end(), balance::BalanceRow::Before);

  std::optional<balance::ReportRun> baseline;
  if (!compare.empty()) {
    Loaded other;
    std::string error;
    if (!Load(compare, other, error)) {
      std::cerr << "gunner-balance-report: " << error << "\n";
      return 1;
    }
    baseline = MakeRun(other, other.label);
  }
  const balance::ReportRun run = MakeRun(loaded, label);

  std::error_code ec;
  fs::create_directories(out, ec);
  std::string error;
  ordered_json runJson{{"label", run.label}, {"wallSeconds", loaded.wall}, {"cores", loaded.cores}};
  if (!balance::WriteCsv((fs::path(out) / "levels.csv").string(), loaded.rows, error) ||
      !WriteText(fs::path(out) / "figures.json", balance::ToJson(run.figures).dump(1) + "\n") ||
      !WriteText(fs::path(out) / "run.json", runJson.dump(1) + "\n") ||
      !WriteText(fs::path(out) / "report.html", balance::RenderReport(run, baseline))) {
    std::cerr << "gunner-balance-report: cannot write the report folder " << out << "\n";
    return 1;
  }
  std::cout << "gunner-balance-report: " << run.figures.games << " games, " << run.figures.seeds << " seeds -> "
            << (fs::path(out) / "report.html").string() << "\n";
  return 0;
}
