#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and
# runs them all at once. The corpora grow in the build folder from seeds taken from data/
# and tests/data/. The first crash, leak or sanitizer report fails the run and is printed
# with the command that replays it.
#
#   tools/fuzz.sh [--minutes N | --seconds S] [--build DIR] [--only NAME]
#
#   --minutes N  how long each target runs (default 1)
#   --seconds S  the same in seconds (CI runs 20)
#   --build DIR  the clang build (default build/fuzz); configured and built when needed
#   --only NAME  one target (profile, level, settings, json, script)
#
# Without clang++ it says so in one line and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

SECONDS_EACH=60
BUILD=build/fuzz
ONLY=
usage() { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; }
need_number() { [[ "${2:-}" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] || { echo "fuzz: $1 needs a whole number of 1 or more" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) need_number "$1" "${2:-}"; SECONDS_EACH=$(( $2 * 60 )); shift 2 ;;
    --seconds) need_number "$1" "${2:-}"; SECONDS_EACH=$2; shift 2 ;;
    --build) [ -n "${2:-}" ] || { echo "fuzz: --build needs a folder" >&2; exit 2; }; BUILD=$2; shift 2 ;;
    --only) [ -n "${2:-}" ] || { echo "fuzz: --only needs a target name" >&2; exit 2; }; ONLY=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "fuzz: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped, clang++ is not installed (tools/setup.sh installs it)"
  exit 0
fi

JOBS=$(nproc 2>/dev/null || echo 2)
[ "$JOBS" -gt 6 ] && JOBS=6
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIEGE_FUZZ=ON -DSIEGE_WERROR=ON -DSIEGE_BUILD_TESTS=OFF \
    -DSIEGE_BUILD_BENCH=OFF >/dev/null
fi
TARGETS=(profile level settings json script)
[ -n "$ONLY" ] && TARGETS=("$ONLY")
names=()
for t in "${TARGETS[@]}"; do names+=("${t}_fuzzer"); done
cmake --build "$BUILD" -j"$JOBS" --target "${names[@]}" siegeroads >/dev/null

# Seeds: the game's own files of each kind, copied so the corpora never write into the tree.
SEEDS="$BUILD/fuzz/seeds"
rm -rf "$SEEDS"
mkdir -p "$SEEDS"/{profile,level,settings,json,script}
cp "$ROOT"/data/levels/*.json "$ROOT"/tests/data/levels/*.json "$ROOT"/tests/data/levels_bad/*.json "$SEEDS/level/" 2>/dev/null || true
cp "$ROOT"/data/settings/*.json "$ROOT"/data/settings/ai/*.json "$ROOT"/data/localization/*.json "$SEEDS/settings/" 2>/dev/null || true
cp "$ROOT"/data/settings/*.json "$ROOT"/data/ui/*.json "$ROOT"/data/levels/level_0*.json "$SEEDS/json/" 2>/dev/null || true
"$BUILD/siegeroads" profile new "$SEEDS/profile/new.bin" >/dev/null 2>&1 || true
printf '0.5 send 0 1\n3 dump\n7 send 0,1 3\n12 freeze\n15 order 2 4\n' >"$SEEDS/script/orders.txt"
printf '# a comment\n1 boost\n2.5 send 3,4,5 1\n' >"$SEEDS/script/boost.txt"

OUT="$BUILD/fuzz/runs"
rm -rf "$OUT"
mkdir -p "$OUT"
echo "fuzz: ${#TARGETS[@]} targets, ${SECONDS_EACH} s each, at once"
pids=()
for t in "${TARGETS[@]}"; do
  mkdir -p "$BUILD/fuzz/corpus/$t" "$OUT/$t"
  (
    cd "$OUT/$t"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$BUILD/fuzz/${t}_fuzzer" -max_total_time="$SECONDS_EACH" -timeout=60 -print_final_stats=1 \
      -artifact_prefix="$OUT/$t/" "$BUILD/fuzz/corpus/$t" "$SEEDS/$t" >"$OUT/$t.log" 2>&1
  ) &
  pids+=($!)
done
failed=0
for i in "${!TARGETS[@]}"; do
  t=${TARGETS[$i]}
  if ! wait "${pids[$i]}"; then failed=1; fi
done

for t in "${TARGETS[@]}"; do
  log="$OUT/$t.log"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -n 1)
  cov=$(printf '%s' "$done_line" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  ft=$(printf '%s' "$done_line" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
  corp=$(printf '%s' "$done_line" | sed -n 's/.*corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p')
  printf '  %-9s %10s executions  cov %6s  features %6s  corpus %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
  artifact=$(ls "$OUT/$t"/crash-* "$OUT/$t"/leak-* "$OUT/$t"/timeout-* "$OUT/$t"/oom-* 2>/dev/null | head -n 1 || true)
  if [ -n "$artifact" ] || grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    failed=1
    echo "fuzz: $t FAILED" >&2
    grep -E -A 25 'ERROR: |runtime error:' "$log" | head -n 40 | sed 's/^/    /' >&2
    [ -n "$artifact" ] && echo "    reproduce: $BUILD/fuzz/${t}_fuzzer $artifact" >&2
    echo "    log: $log" >&2
  fi
done
[ "$failed" -eq 0 ] || { echo "fuzz: FAILED" >&2; exit 1; }
echo "fuzz: no crash, leak or sanitizer report"
