#pragma once
// report.html of a balance run: one self-contained page (inline SVG charts drawn here, inline
// style, no script, nothing loaded from anywhere) with the run's figures, the designer's goals
// checked, and per level the first-try win rate, the tries to win, the time to win (median with
// its 10th-90th percentile band), the money earned and the equipment reached, one curve per
// skill. With a baseline run each of its curves is drawn dashed beside this run's.
// The page also carries the figures as JSON (<script type="application/json" id="figures">), so
// a reader (or a test) can check them against the CSV.

#include <optional>
#include <string>

#include "app/balance/BalanceFigures.h"

namespace balance {

struct ReportRun {
  std::string label;  // "shipped data", or the run's overrides
  RunFigures figures;
  std::vector<BalanceRow> problems;  // hung and failed rows
};

std::string RenderReport(const ReportRun& run, const std::optional<ReportRun>& baseline);

}  // namespace balance
