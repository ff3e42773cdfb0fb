#!/usr/bin/env bash
# The soak: the bot plays LEVELS levels (default 1 000) headless in one process, and the run
# passes when
#   - resident memory after the last level is within MAX_GROWTH_KIB (default 4096) of the memory
#     after the warm-up (a tenth of the levels, at most ten),
#   - every process-wide event channel holds as many handlers after the last level as after the
#     first, and the live components and routines are as many too,
#   - no error, assertion or exception was logged, and nothing but log lines reached stderr.
#
#   scripts/soak.sh [LEVELS] [SEED]
#   GUNNER=path/to/gunner GUNNER_ARGS="--assets DIR" MAX_GROWTH_KIB=4096 scripts/soak.sh 1000 1
#
# The summary line (with its "soak" object, see app/SoakProbe.h) is printed; the data folder and
# stderr stay in a temporary folder named at the end when the run fails or SOAK_KEEP=1. Exit
# status 0 when the run passes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
levels="${1:-1000}"
seed="${2:-1}"
gunner="${GUNNER:-$root/build/app/gunner}"
max_growth="${MAX_GROWTH_KIB:-4096}"

if [ ! -x "$gunner" ]; then
  echo "soak: no executable at $gunner (build first: scripts/build.sh)" >&2
  exit 2
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/gunner-soak.XXXXXX")"
# Game time is no limit: a level lasts minutes at most, the run stops after its levels.
seconds=$((levels * 3600))

start=$(date +%s)
status=0
"$gunner" --headless --bot --soak "$levels" --seed "$seed" --seconds "$seconds" --data-dir "$work/data" \
  ${GUNNER_ARGS:-} >"$work/summary.json" 2>"$work/stderr.txt" || status=$?
elapsed=$(($(date +%s) - start))
summary="$(cat "$work/summary.json")"
echo "$summary"
echo "soak: $levels levels, seed $seed, ${elapsed} s wall"

fail=0
check() {  # check <description> <condition result 0/1>
  if [ "$2" -ne 0 ]; then echo "soak: FAIL: $1" >&2; fail=1; fi
}
field() {  # the first number after "key": in the summary
  grep -o "\"$1\":-\?[0-9]*" <<<"$summary" | head -1 | sed 's/.*://'
}
sample() {  # field <key> of the sample <first|last>
  grep -o "\"$1\":{[^}]*" <<<"$summary" | head -1 | grep -o "\"$2\":-\?[0-9]*" | head -1 | sed 's/.*://'
}

check "the run exited with status $status" "$([ "$status" -eq 0 ] && echo 0 || echo 1)"
played="$(field levels)"
check "played ${played:-no} levels of $levels" "$([ "${played:-0}" -eq "$levels" ] && echo 0 || echo 1)"
errors="$(field errors)"
check "${errors:-?} errors logged" "$([ "${errors:-1}" -eq 0 ] && echo 0 || echo 1)"
check "handler counts changed" "$(grep -q '"changedHandlers":{}' <<<"$summary" && echo 0 || echo 1)"
for key in liveComponents routines; do
  a="$(sample first "$key")"
  b="$(sample last "$key")"
  check "$key after the first level ${a:-?}, after the last ${b:-?}" "$([ -n "$a" ] && [ "$a" = "$b" ] && echo 0 || echo 1)"
done
growth="$(field rssGrowthKiB)"
check "resident memory grew by ${growth:-?} KiB after the warm-up (at most $max_growth)" \
  "$([ -n "$growth" ] && [ "$growth" -le "$max_growth" ] && echo 0 || echo 1)"
other="$(grep -v -E '^\[(log|info|warning)\] ' "$work/stderr.txt" | head -5 || true)"
check "stderr holds more than log lines: $other" "$([ -z "$other" ] && echo 0 || echo 1)"

if [ "$fail" -eq 0 ]; then
  echo "soak: passed"
  if [ "${SOAK_KEEP:-0}" = 1 ]; then echo "soak: files in $work"; else rm -rf "$work"; fi
else
  echo "soak: files in $work" >&2
fi
exit "$fail"
