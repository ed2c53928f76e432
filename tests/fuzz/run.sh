#!/usr/bin/env bash
# Runs each libFuzzer binary of a fuzz build for a bounded time, on a work copy
# of its corpus. Fails on the first target that finds a crash; the crashing
# input is kept in <build>/tests/fuzz/artifacts/. Prints executions per target.
#   tests/fuzz/run.sh <build folder> <seconds per target> [target...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings scene chart score)
out="$build/tests/fuzz"
mkdir -p "$out/artifacts"
status=0
for t in "${targets[@]}"; do
  bin="$out/${t}_fuzzer"
  if [ ! -x "$bin" ]; then
    echo "fuzz: $bin is missing (configure with clang and -DQUOREST_FUZZ=ON)" >&2
    exit 2
  fi
  dict="$here/dict/json.dict"
  [ "$t" = settings ] && dict="$here/dict/settings.dict"
  work="$out/work/$t"
  mkdir -p "$work"
  log="$out/$t.log"
  start=$(date +%s)
  if ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}" \
     UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}" \
     "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
       -dict="$dict" -artifact_prefix="$out/artifacts/$t-" "$work" "$here/corpus/$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $t: $runs executions in $(( $(date +%s) - start )) s, no crash"
  else
    echo "fuzz: $t: FAILED after $(( $(date +%s) - start )) s; the end of $log:" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done
exit $status
