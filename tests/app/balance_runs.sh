#!/usr/bin/env bash
# scripts/balance.sh end to end: two shards merged give the CSV and the figures of one whole run,
# and a game that hangs or dies is reported as such while the run goes on.
#   balance_runs.sh BUILD_DIR
set -euo pipefail
build="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
export GUNNER="$build/app/gunner" REPORT="$build/app/balance/gunner-balance-report"
work="$(mktemp -d "${TMPDIR:-/tmp}/balance-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1" >&2; fail=1; else echo "ok: $1"; fi; }
figures() { grep -v -E '"(wallSeconds|cores)"' "$1/figures.json"; }

balance="$root/scripts/balance.sh"
"$balance" --seeds 6 --levels 3 --skill all --jobs 4 --out "$work/whole" 2>/dev/null
"$balance" --seeds 6 --levels 3 --skill all --jobs 2 --shard 1/2 --out "$work/s1" 2>/dev/null
"$balance" --seeds 6 --levels 3 --skill all --jobs 2 --shard 2/2 --out "$work/s2" 2>/dev/null
"$balance" --merge "$work/s2" "$work/s1" --out "$work/merged" >/dev/null
check "the whole run has rows of both skills" "grep -q ',careful,3,' '$work/whole/levels.csv' && grep -q ',careless,' '$work/whole/levels.csv'"
check "the shards hold different seeds" "! cmp -s '$work/s1/levels.csv' '$work/s2/levels.csv'"
check "two shards merged give the whole run's CSV" "cmp '$work/whole/levels.csv' '$work/merged/levels.csv'"
check "two shards merged give the whole run's figures" "diff <(figures '$work/whole') <(figures '$work/merged')"
check "the merged report adds the shards' cores" "grep -q '\"cores\": 4' '$work/merged/run.json'"
check "the report page is written" "grep -q '<svg' '$work/merged/report.html'"

# A stand-in for the game: seed 2 hangs, seed 3 dies of a signal, the others are the real game.
cat >"$work/flaky" <<FLAKY
#!/usr/bin/env bash
case " \$* " in
  *" --seed 2 "*) exec sleep 600 ;;
  *" --seed 3 "*) kill -SEGV \$\$ ;;
esac
exec "$GUNNER" "\$@"
FLAKY
chmod +x "$work/flaky"
status=0
GUNNER="$work/flaky" "$balance" --seeds 4 --levels 2 --timeout 4 --jobs 4 --out "$work/flaky-run" 2>/dev/null || status=$?
check "the run with a hung and a failed game ends well" "[ $status -eq 0 ]"
check "the hung game has its row" "grep -q '^2,careful,1,1,hung,' '$work/flaky-run/levels.csv'"
check "the failed game has its row" "grep -q '^3,careful,1,1,failed,' '$work/flaky-run/levels.csv'"
check "the other games were played to the end" "grep -q '^1,careful,2,[0-9]*,win,' '$work/flaky-run/levels.csv' && grep -q '^4,careful,2,[0-9]*,win,' '$work/flaky-run/levels.csv'"
check "the figures count them" "grep -q '\"hung\": 1' '$work/flaky-run/figures.json' && grep -q '\"failed\": 1' '$work/flaky-run/figures.json'"
check "the report lists them" "grep -q 'Hung and failed games' '$work/flaky-run/report.html'"
check "their data folders are kept" "[ -f '$work/flaky-run/games/2-careful/stderr.txt' ] && [ -f '$work/flaky-run/games/3-careful/stderr.txt' ]"
check "a bad override stops the run before any game" "! '$balance' --seeds 2 --levels 1 --set Zombies.normal.nope=1 --out '$work/bad' 2>/dev/null"
exit "$fail"
