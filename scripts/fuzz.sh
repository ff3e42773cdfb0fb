#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into $BUILD_DIR (default build-fuzz/) and runs each for
# SECONDS (first argument, default 60) over a working copy of its seed corpus (fuzz/corpus/<name>).
# A crash, a leak, a hang (over 10 s for one input) or an out-of-memory stops with the input saved
# in build-fuzz/findings/<name>/; turn it into a regular test, then fix it. (Release: clang 14
# cannot emit debug information for some coroutines under these sanitizers.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build_dir="${BUILD_DIR:-$root/build-fuzz}"
targets=(save_record settings_assets waves_levels input_script framework_files)

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DGUNNER_FUZZ=ON -DGUNNER_BUILD_TESTS=OFF -DGUNNER_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for name in "${targets[@]}"; do
  corpus="$build_dir/corpus/$name"
  findings="$build_dir/findings/$name"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/fuzz/corpus/$name"/* "$corpus/" 2>/dev/null || true
  echo "== fuzz_$name for ${seconds}s"
  if ! "$build_dir/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" 2>"$build_dir/fuzz_$name.log"; then
    echo "fuzz_$name found a fault; the input is in $findings (log: $build_dir/fuzz_$name.log)" >&2
    tail -40 "$build_dir/fuzz_$name.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build_dir/fuzz_$name.log" || true
  fi
done
exit $status
