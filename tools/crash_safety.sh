#!/usr/bin/env bash
# Kills a process that saves the profile in a loop, N times at random moments, and checks
# that every surviving save is whole and no temporary file outlives the next start.
#
#   tools/crash_safety.sh [--kills N] [--build DIR]     (defaults: 1000 kills, build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
KILLS=1000
BUILD=build/test
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "crash_safety: --kills needs a whole number" >&2; exit 2; }; KILLS=$2; shift 2 ;;
    --build) BUILD=${2:?}; shift 2 ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "crash_safety: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$BUILD/game_tests" ] || { echo "crash_safety: no game_tests in $BUILD (build it first)" >&2; exit 1; }
SIEGE_CRASH_KILLS=$KILLS "$BUILD/game_tests" --gtest_filter='CrashSafetyTest.*'
