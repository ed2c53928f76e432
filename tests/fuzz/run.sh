#!/usr/bin/env bash
# Runs each libFuzzer binary of a fuzz build for a bounded time, side by side,
# each on a work copy of its corpus. Fails when any target finds a crash; the
# crashing input is kept in <build>/tests/fuzz/artifacts/ and the end of the
# target's log is printed. Prints the executions of each target.
#   tests/fuzz/run.sh <build folder> <seconds per target> [target...]
# QUOREST_FUZZ_RUNS=N stops each target after N executions instead (seconds 0:
# no time limit; the long checks ask for 1M).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings scene chart score replay controller)
out="$build/tests/fuzz"
mkdir -p "$out/artifacts"

run_one() {
  local t="$1" dict="$here/dict/json.dict"
  [ "$t" = settings ] && dict="$here/dict/settings.dict"
  mkdir -p "$out/work/$t"
  local limit=() max_len=65536
  # Scenes get room to nest past the loader's bounds (32 objects, 128 lists).
  [ "$t" = scene ] && max_len=1048576
  [ "$seconds" -gt 0 ] && limit+=(-max_total_time="$seconds")
  [ -n "${QUOREST_FUZZ_RUNS:-}" ] && limit+=(-runs="$QUOREST_FUZZ_RUNS")
  local t0=$SECONDS
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    "$out/${t}_fuzzer" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
      -print_final_stats=1 -dict="$dict" -artifact_prefix="$out/artifacts/$t-" \
      "$out/work/$t" "$here/corpus/$t" >"$out/$t.log" 2>&1
  echo $((SECONDS - t0)) >"$out/$t.seconds"
}

pids=()
for t in "${targets[@]}"; do
  if [ ! -x "$out/${t}_fuzzer" ]; then
    echo "fuzz: $out/${t}_fuzzer is missing (configure with clang and -DQUOREST_FUZZ=ON)" >&2
    exit 2
  fi
  run_one "$t" &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$out/$t.log" | tail -1 || true)
    echo "fuzz: $t: $runs executions in $(cat "$out/$t.seconds") s, $cov, no crash"
  else
    echo "fuzz: $t: FAILED; the end of $out/$t.log:" >&2
    tail -n 60 "$out/$t.log" >&2
    status=1
  fi
done
exit $status
