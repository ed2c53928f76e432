#!/bin/sh
# Each bench answers --help with its usage and a clean exit, without running:
# a bench that ran instead would take far longer than the limit here.
#   bench/help_check.sh SOURCE_DIR BENCH_PROGRAM...
set -u
src=$1; shift
fail=0
check() {
    out=$(timeout 20 "$@" --help 2>/dev/null); status=$?
    if [ "$status" -ne 0 ] || ! printf '%s' "$out" | grep -qi 'usage\|--benchmark_'; then
        echo "FAIL: $* --help exited $status with: $out" >&2
        fail=1
    fi
}
for program in "$@"; do check "$program"; done
check sh "$src/bench/window_frame.sh"
if command -v node >/dev/null; then
    for script in "$src"/bench/web/*.js; do check node "$script"; done
fi
exit $fail
