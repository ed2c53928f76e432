#!/usr/bin/env bash
# valgrind's memcheck on a short headless battle: any memory error or leak
# fails. Slow (about two minutes), so it runs only with QUOREST_VALGRIND=1 in
# the environment; otherwise it reports itself skipped (exit 77) to CTest.
#   tests/fuzz/valgrind.sh <valgrind> <quorest>
set -euo pipefail
if [ "${QUOREST_VALGRIND:-}" != 1 ]; then
  echo "valgrind: skipped (set QUOREST_VALGRIND=1 to run it)"
  exit 77
fi
exec "$1" --tool=memcheck --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
  "$2" sim --scene battle --steps 500 --quiet --report /dev/null
