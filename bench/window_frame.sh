#!/bin/sh
# The window's software-rendered level-3 battle frame at 1280 x 720,
# 1920 x 1080 and 2340 x 1080 (a phone's size), under SDL's offscreen video
# driver, pinned off the cores kept for CI timing. Runs the bench a few
# times at each size (the machine may be shared: compare figures taken in
# one sitting) and prints each run's summary.
#
#   bench/window_frame.sh [BUILD_DIR] [RUNS] [extra window_frame_bench options]
#   (QUOREST_FRAME_SIZES="1280x720 ..." measures other sizes)
set -eu
case "${1:-}" in
    -h|--help) echo "usage: bench/window_frame.sh [BUILD_DIR] [RUNS] [extra window_frame_bench options]   (sizes: QUOREST_FRAME_SIZES)"; exit 0 ;;
esac
build=${1:-build/ci}
runs=${2:-3}
[ $# -ge 2 ] && shift 2 || shift $#
bench="$build/bench/window_frame_bench"
[ -x "$bench" ] || { echo "no $bench: build the window_frame_bench target first" >&2; exit 2; }
for size in ${QUOREST_FRAME_SIZES:-1280x720 1920x1080 2340x1080}; do
    i=1
    while [ "$i" -le "$runs" ]; do
        echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
        SDL_VIDEODRIVER=offscreen taskset -c 2-14 "$bench" --level 3 --size "$size" --frames 3000 "$@"
        i=$((i + 1))
    done
done
