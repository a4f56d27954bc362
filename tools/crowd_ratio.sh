#!/usr/bin/env bash
# The tight crowd's cost per soldier at 10k against 4.3k, for one or more builds of the match
# benchmark, measured so that a host whose speed drifts from minute to minute does not decide
# the answer: each round runs every binary in turn, and each run interleaves the crowds'
# repetitions. Prints, per binary, the median frame of each crowd over all runs, the ratio of
# those medians per soldier, and the same ratio of the fastest runs.
#
#   tools/crowd_ratio.sh [--rounds N] BENCH [BENCH...]
#   tools/crowd_ratio.sh --rounds 8 /tmp/old/match_frame_bench build/release/bench/match_frame_bench
set -euo pipefail
rounds=4
if [[ "${1:-}" == "--rounds" ]]; then
    rounds=$2
    shift 2
fi
[[ $# -ge 1 ]] || {
    echo "usage: tools/crowd_ratio.sh [--rounds N] BENCH [BENCH...]" >&2
    exit 2
}
for b in "$@"; do
    [[ -x "$b" ]] || {
        echo "crowd_ratio: $b is not an executable benchmark" >&2
        exit 2
    }
done
work=$(mktemp -d /tmp/crowd-ratio-XXXXXX)
trap 'rm -rf "$work"' EXIT
for ((r = 1; r <= rounds; ++r)); do
    i=0
    for b in "$@"; do
        "$b" --benchmark_filter=tight --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true \
            --benchmark_format=csv 2>/dev/null | grep -v '_mean\|_median\|_stddev\|_cv' | grep '^"BM_' >>"$work/$i.csv"
        i=$((i + 1))
    done
done
i=0
for b in "$@"; do
    # Columns: name, iterations, real_time (ms), ...; the name holds "soldiers:N".
    awk -F, -v name="$b" '
        function median(list, n,    a, k, t, m) {
            m = split(list, a, " ")
            for (k = 2; k <= m; ++k) { t = a[k]; for (j = k - 1; j >= 1 && a[j] > t; --j) a[j + 1] = a[j]; a[j + 1] = t }
            return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
        }
        {
            match($1, /soldiers:[0-9]+/)
            n = substr($1, RSTART + 9, RLENGTH - 9)
            times[n] = times[n] " " $3
            if (!(n in fastest) || $3 < fastest[n]) fastest[n] = $3
            runs[n]++
        }
        END {
            big = 0; mid = 0
            for (n in times) { if (n + 0 > big) big = n + 0 }
            for (n in times) { if (n + 0 < big && n + 0 > mid) mid = n + 0 }
            if (!big || !mid) { print name ": the benchmark ran no tight crowds"; exit 1 }
            mb = median(times[big]); mm = median(times[mid])
            printf "%s\n  median frame: %d soldiers %.3f ms, %d soldiers %.3f ms (%d runs each)\n", name, mid, mm, big, mb, runs[big]
            printf "  cost per soldier, %d against %d: %.2f (fastest runs: %.2f)\n", big, mid, (mb / big) / (mm / mid), (fastest[big] / big) / (fastest[mid] / mid)
        }' "$work/$i.csv"
    i=$((i + 1))
done
