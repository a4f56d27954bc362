#!/usr/bin/env bash
# Soak: plays many seeded autoplay matches on every level under the sanitizer build, in
# parallel, and fails on any sanitizer report, crash, non-zero exit, or a match still
# undecided when the simulator's time cap ends it.
#
#   tools/soak.sh [--matches N] [--build DIR] [--jobs J] [--seed S]
#
#   --matches N  matches in all, spread over the levels in turn (default 300)
#   --build DIR  the sanitizer build to use; configured and built there when needed
#                (default build/asan, the one ./test makes with CI=true)
#   --jobs J     matches played at once (default: the number of processors)
#   --seed S     seed of the first match; match i plays seed S + i (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

MATCHES=300
BUILD=build/asan
JOBS=$(nproc 2>/dev/null || echo 2)
SEED=1

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; }
need_number() {
  [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "soak: $1 needs a whole number" >&2; exit 2; }
}
while [ $# -gt 0 ]; do
  case "$1" in
    --matches) need_number "$1" "${2:-}"; MATCHES=$2; shift 2 ;;
    --build) [ -n "${2:-}" ] || { echo "soak: --build needs a folder" >&2; exit 2; }; BUILD=$2; shift 2 ;;
    --jobs) need_number "$1" "${2:-}"; JOBS=$2; shift 2 ;;
    --seed) need_number "$1" "${2:-}"; SEED=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "soak: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
[ "$MATCHES" -ge 1 ] && [ "$JOBS" -ge 1 ] || { echo "soak: --matches and --jobs must be at least 1" >&2; exit 2; }
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac

# The sanitizer build: configured once, brought up to date every time.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DSIEGE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DSIEGE_SANITIZE=ON \
    -DSIEGE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j"$JOBS" --target siegeroads >/dev/null
BIN="$BUILD/siegeroads"
[ -x "$BIN" ] || { echo "soak: no siegeroads in $BUILD" >&2; exit 1; }

# Every playable level: the game's own and the test fixtures. Catalogues are not levels,
# and a level that never completes by itself cannot be played to a result.
LEVELS=()
for f in "$ROOT"/data/levels/*.json "$ROOT"/tests/data/levels/*.json; do
  [ -f "$f" ] || continue
  f=${f#"$ROOT"/}
  grep -q '"nodes"' "$f" || continue
  grep -Eq '"disableCompletion"[[:space:]]*:[[:space:]]*true' "$f" && continue
  LEVELS+=("$f")
done
[ ${#LEVELS[@]} -gt 0 ] || { echo "soak: no levels found" >&2; exit 1; }

OUT=$(mktemp -d "${TMPDIR:-/tmp}/siegeroads-soak.XXXXXX")
trap 'rm -rf "$OUT"' EXIT

# One match: writes "level seed result seconds verdict" to its own file; the match's output is
# kept only when something went wrong.
play_one() {
  local level=$1 seed=$2 name out err rc last result seconds verdict=ok
  name="$(printf '%s' "${level%.json}" | tr '/' '_')-$seed"
  out="$OUT/$name.out"
  err="$OUT/$name.err"
  set +e
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BIN" sim "$level" --autoplay --seed "$seed" >"$out" 2>"$err"
  rc=$?
  set -e
  last=$(tail -n 1 "$out" 2>/dev/null || true)
  result=$(printf '%s' "$last" | sed -n 's/^{"result":"\([a-z]*\)".*/\1/p')
  seconds=$(printf '%s' "$last" | sed -n 's/.*"seconds":\([0-9.]*\).*/\1/p')
  if grep -Eq 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' "$err"; then
    verdict=sanitizer
  elif [ "$rc" -ne 0 ]; then
    verdict="exit-$rc"
  elif [ -z "$result" ]; then
    verdict=no-summary
  elif [ "$result" = undecided ]; then
    verdict=undecided
  fi
  echo "$level $seed ${result:-none} ${seconds:-0} $verdict" >"$OUT/$name.result"
  if [ "$verdict" = ok ]; then rm -f "$out" "$err"; fi
}
export -f play_one
export OUT BIN

for ((i = 0; i < MATCHES; i++)); do
  printf '%s %s\n' "${LEVELS[i % ${#LEVELS[@]}]}" $((SEED + i))
done | xargs -P "$JOBS" -L 1 bash -c 'play_one "$@"' _

cat "$OUT"/*.result >"$OUT/all"
played=$(wc -l <"$OUT/all")
echo "soak: $played matches on ${#LEVELS[@]} levels ($BIN)"
awk '{ n[$1]++; if ($3 == "win") w[$1]++; t[$1] += $4; if (!($1 in lo) || $4 < lo[$1]) lo[$1] = $4; if ($4 > hi[$1]) hi[$1] = $4 }
     END { for (l in n) printf "  %-40s %4d matches  win %5.1f%%  %6.1f s average (%.1f..%.1f)\n",
                              l, n[l], 100 * w[l] / n[l], t[l] / n[l], lo[l], hi[l] }' "$OUT/all" | sort

failures=$(awk '$5 != "ok"' "$OUT/all" | sort)
if [ "$played" -ne "$MATCHES" ] || [ -n "$failures" ]; then
  echo "soak: FAILED" >&2
  [ "$played" -ne "$MATCHES" ] && echo "  only $played of $MATCHES matches reported" >&2
  printf '%s\n' "$failures" | while read -r level seed result seconds verdict; do
    [ -n "$level" ] || continue
    echo "  $level seed $seed: $verdict (result $result after $seconds s)" >&2
    err="$OUT/$(printf '%s' "${level%.json}" | tr '/' '_')-$seed.err"
    [ -s "$err" ] && grep -v 'empty level queue' "$err" | head -n 20 | sed 's/^/    /' >&2
    echo "    replay: $BIN sim $level --autoplay --seed $seed" >&2
  done
  exit 1
fi
echo "soak: all matches decided, no sanitizer reports"
