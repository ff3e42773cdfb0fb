#!/usr/bin/env bash
# Balancing by simulation: the bot plays the first levels of the game for many seeds (a new
# player each), one game process per core, and the report folder shows the difficulty curve.
#
#   scripts/balance.sh --seeds N --levels M [--skill careful|careless|all] [--set FILE.field=value]...
#                      [--out DIR] [--shard K/N] [--jobs J] [--timeout S] [--max-tries T]
#                      [--label TEXT] [--compare DIR]
#   scripts/balance.sh --merge DIR... --out DIR [--compare DIR]
#
# One game per seed and skill: a fresh data folder, `gunner --headless --bot --seed S --skill K
# --balance M`, which plays level 1 until it is won, then level 2, ... up to level M, and writes one
# row per level played. A game that dies or runs past --timeout wall seconds (default 120) gets a
# "failed" or "hung" row and the run goes on. Then DIR (default balance-report/) holds
#   levels.csv    every row, in seed, skill, level, try order (columns: app/balance/BalanceRow.h)
#   figures.json  the figures of the report (app/balance/BalanceFigures.h)
#   run.json      the wall time, the cores and what the run played
#   report.html   the report, one self-contained page
# --shard K/N plays the seeds whose number less one leaves K-1 divided by N; --merge builds one
# report from several such folders (from other hosts: see the README). --compare DIR draws another
# report folder's curves dashed beside this run's. The same seeds, skill and data give the same
# levels.csv. Exit status 0 when the report is written (hung or failed games are in it), 1 when
# it cannot be, 2 for a bad command line.
#
# GUNNER and REPORT name the executables (default build/app/gunner and
# build/app/balance/gunner-balance-report); BALANCE_KEEP=1 keeps every game's data folder in
# DIR/games (by default only those of hung and failed games stay).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
gunner="${GUNNER:-$root/build/app/gunner}"
report="${REPORT:-$root/build/app/balance/gunner-balance-report}"

die() { echo "balance: $*" >&2; exit 2; }

# One game: `balance.sh --one SEED SKILL GAMES_DIR LEVELS MAX_TRIES TIMEOUT [--set ...]`, run by
# the parallel runner. It always leaves DIR/levels.csv ending in a row for where the game stopped.
if [ "${1:-}" = "--one" ]; then
  seed="$2" skill="$3" games="$4" levels="$5" tries="$6" limit="$7"
  shift 7
  data="$games/$seed-$skill"
  rm -rf "$data" && mkdir -p "$data"
  status=0
  timeout --kill-after=5 "$limit" "$gunner" --headless --bot --seed "$seed" --skill "$skill" --balance "$levels" \
    --max-tries "$tries" --seconds $((levels * tries * 3600)) --data-dir "$data" "$@" \
    >"$data/summary.json" 2>"$data/stderr.txt" </dev/null || status=$?
  csv="$data/levels.csv"
  header="seed,skill,level,try,result,gameSeconds,kills,moneyStart,moneyEnd,earned,purchases,merges,equips,weaponLevel,ammoLevel,magazineLevel,lifeLeft,waveReached,waves"
  [ -s "$csv" ] || echo "$header" >"$csv"
  last="$(tail -n 1 "$csv")"
  IFS=, read -r _ _ lastLevel lastTry lastResult _ <<<"$last"
  ended=0
  case "$lastResult" in
    hung | failed) ended=1 ;;
    win) [ "$lastLevel" -ge "$levels" ] && ended=1 ;;
    defeat) [ "$lastTry" -ge "$tries" ] && ended=1 ;;
  esac
  if [ "$status" -ne 0 ] || [ "$ended" -eq 0 ]; then
    # Where the game stopped: the level after a win, the next try after a defeat.
    case "$lastResult" in
      win) level=$((lastLevel + 1)) try=1 ;;
      defeat) level="$lastLevel" try=$((lastTry + 1)) ;;
      *) level=1 try=1 ;;
    esac
    result=failed
    [ "$status" -eq 124 ] || [ "$status" -eq 137 ] && result=hung
    echo "$seed,$skill,$level,$try,$result,0,0,0,0,0,0,0,0,0,0,0,0,0,0" >>"$csv"
    echo "exit status $status" >>"$data/stderr.txt"
  elif [ "${BALANCE_KEEP:-0}" != 1 ]; then
    find "$data" -mindepth 1 ! -name levels.csv -delete
  fi
  : >"$games/$seed-$skill.done"
  exit 0
fi

seeds="" levels="" skill="careful" out="balance-report" shard="1/1" jobs="$(nproc)" limit=120 tries=20
label="" compare="" merge=()
sets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="${2:-}"; shift 2 ;;
    --levels) levels="${2:-}"; shift 2 ;;
    --skill) skill="${2:-}"; shift 2 ;;
    --set) [ -n "${2:-}" ] || die "--set needs FILE.field=value"; sets+=(--set "$2"); shift 2 ;;
    --out) out="${2:-}"; shift 2 ;;
    --shard) shard="${2:-}"; shift 2 ;;
    --jobs) jobs="${2:-}"; shift 2 ;;
    --timeout) limit="${2:-}"; shift 2 ;;
    --max-tries) tries="${2:-}"; shift 2 ;;
    --label) label="${2:-}"; shift 2 ;;
    --compare) compare="${2:-}"; shift 2 ;;
    --merge)
      shift
      while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do merge+=("$1"); shift; done
      [ ${#merge[@]} -gt 0 ] || die "--merge needs report folders" ;;
    -h | --help) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 0 ;;
    *) die "unknown argument $1 (see --help)" ;;
  esac
done
[ -n "$out" ] || die "--out needs a folder"
[ -x "$report" ] || { echo "balance: no report tool at $report (build first: scripts/build.sh)" >&2; exit 1; }
compare_args=()
if [ -n "$compare" ]; then
  [ -f "$compare/levels.csv" ] || die "--compare $compare is not a report folder"
  compare_args=(--compare "$compare")
fi

if [ ${#merge[@]} -gt 0 ]; then
  for dir in "${merge[@]}"; do [ -f "$dir/levels.csv" ] || die "--merge $dir is not a report folder"; done
  exec "$report" --out "$out" "${compare_args[@]}" "${merge[@]}"
fi

number() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }
number "$seeds" 1 1000000 || die "--seeds takes a count from 1 to 1000000"
number "$levels" 1 10000 || die "--levels takes a count from 1 to 10000"
number "$jobs" 1 4096 || die "--jobs takes a count from 1 to 4096"
number "$limit" 1 86400 || die "--timeout takes wall seconds from 1 to 86400"
number "$tries" 1 10000 || die "--max-tries takes a count from 1 to 10000"
[[ "$shard" =~ ^([0-9]+)/([0-9]+)$ ]] || die "--shard takes K/N"
shardK="${BASH_REMATCH[1]}" shardN="${BASH_REMATCH[2]}"
{ [ "$shardN" -ge 1 ] && [ "$shardK" -ge 1 ] && [ "$shardK" -le "$shardN" ]; } || die "--shard K/N needs 1 <= K <= N"
case "$skill" in
  careful | careless) skills=("$skill") ;;
  all) skills=(careful careless) ;;
  *) die "--skill takes careful, careless or all" ;;
esac
[ -x "$gunner" ] || { echo "balance: no executable at $gunner (build first: scripts/build.sh)" >&2; exit 1; }
# A bad override stops here, before any game, with the game's own message.
if [ ${#sets[@]} -gt 0 ]; then
  check="$("$gunner" --headless --seconds 0.001 --data-dir "$(mktemp -d)" "${sets[@]}" 2>&1 >/dev/null)" ||
    die "${check#gunner: }"
  if [ -z "$label" ]; then
    for ((i = 1; i < ${#sets[@]}; i += 2)); do label="${label:+$label }${sets[$i]}"; done
  fi
fi
[ -n "$label" ] || label="shipped data"

mkdir -p "$out" || exit 1
games="$out/games"
rm -rf "$games" && mkdir -p "$games"
list="$out/games/.jobs"
for ((s = 1; s <= seeds; s++)); do
  [ $(((s - 1) % shardN)) -eq $((shardK - 1)) ] || continue
  for k in "${skills[@]}"; do echo "$s $k"; done
done >"$list"
total="$(wc -l <"$list")"
[ "$total" -gt 0 ] || die "shard $shard of $seeds seeds holds no seed"

start="$(date +%s.%N)"
command -v parallel >/dev/null 2>&1 || { echo "balance: GNU parallel is missing (Debian's package parallel)" >&2; exit 1; }
# -q: the overrides reach the game as they were typed (a `*` stays a `*`).
parallel --will-cite -q --jobs "$jobs" --colsep ' ' "$0" --one {1} {2} "$games" "$levels" "$tries" "$limit" \
  "${sets[@]}" <"$list" &
runner=$!

# The progress bar: games (level plays) done, games per second, time left by the players done.
progress() {
  local rows players now elapsed rate left bar width=30 filled
  rows=$(cat "$games"/*/levels.csv 2>/dev/null | grep -c -v '^seed,' || true)
  players=$(find "$games" -maxdepth 1 -name '*.done' 2>/dev/null | wc -l)
  now="$(date +%s.%N)"
  elapsed=$(awk -v a="$start" -v b="$now" 'BEGIN{printf "%.1f", b-a}')
  rate=$(awk -v r="$rows" -v e="$elapsed" 'BEGIN{printf "%.0f", (e > 0 ? r / e : 0)}')
  left=$(awk -v p="$players" -v t="$total" -v e="$elapsed" 'BEGIN{ if (p==0) print "?"; else printf "%.0f", e*(t-p)/p }')
  filled=$((players * width / total))
  bar="$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((width - filled)) '' | tr ' ' '.')"
  printf '\r[%s] %d games, %s games/s, %d/%d players, %s s left ' "$bar" "$rows" "$rate" "$players" "$total" "$left" >&2
}
if [ -t 2 ]; then
  while kill -0 "$runner" 2>/dev/null; do progress; sleep 0.5; done
fi
wait "$runner"
end="$(date +%s.%N)"
progress
echo >&2
wall=$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.3f", b-a}')

csvs=()
for ((s = 1; s <= seeds; s++)); do
  [ $(((s - 1) % shardN)) -eq $((shardK - 1)) ] || continue
  for k in "${skills[@]}"; do
    f="$games/$s-$k/levels.csv"
    if [ ! -s "$f" ]; then  # the runner itself failed for it
      mkdir -p "$games/$s-$k"
      printf '%s\n%s\n' "seed,skill,level,try,result,gameSeconds,kills,moneyStart,moneyEnd,earned,purchases,merges,equips,weaponLevel,ammoLevel,magazineLevel,lifeLeft,waveReached,waves" \
        "$s,$k,1,1,failed,0,0,0,0,0,0,0,0,0,0,0,0,0,0" >"$f"
    fi
    csvs+=("$f")
  done
done
"$report" --out "$out" --wall "$wall" --cores "$jobs" --label "$label" "${compare_args[@]}" "${csvs[@]}" || exit 1
if [ "${BALANCE_KEEP:-0}" != 1 ]; then
  find "$games" -mindepth 1 -maxdepth 1 -type d | while read -r d; do
    [ "$(ls -A "$d")" = "levels.csv" ] && rm -rf "$d"
  done
  rm -f "$list" "$games"/*.done
  rmdir "$games" 2>/dev/null || true
fi
echo "balance: ${wall} s wall on $jobs jobs; report in $out/report.html" >&2
