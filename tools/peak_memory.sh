#!/usr/bin/env bash
# Peak memory (largest resident set) of the window, for any build of siegeroads, old or new:
# each run plays 300 frames in the default window with a fresh save folder and prints its peak;
# the last line is the median (MB of 1024 kB). With --breakdown the first run's memory maps are sampled while
# it plays, and the sample with the largest resident set is printed by kind of mapping.
# Needs a display (Xvfb is fine).
#
#   tools/peak_memory.sh [--runs N] [--breakdown] BINARY [play options...]
#   Xvfb :61 -screen 0 1200x2400x24 &
#   DISPLAY=:61 SDL_AUDIODRIVER=dummy tools/peak_memory.sh --runs 5 --breakdown build/release/siegeroads
set -euo pipefail
runs=1
breakdown=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --breakdown) breakdown=1; shift ;;
        *) break ;;
    esac
done
bin=${1:?usage: tools/peak_memory.sh [--runs N] [--breakdown] BINARY [play options...]}
shift
work=$(mktemp -d /tmp/peak-memory-XXXXXX)
trap 'rm -rf "$work"' EXIT
args=(play --frames 300 "$@")

# Prints the resident megabytes of one memory map by kind: the GL driver's libraries by name,
# the window's shared image, the heap, anonymous memory (other heaps, thread stacks, large
# blocks), the program itself, the other libraries and files.
summarise() {
    awk -v self="$(readlink -f "$bin")" '
        /^[0-9a-f]+-[0-9a-f]+ / {
            name = $6
            if (name == "") kind = "anonymous (thread heaps, stacks, large blocks)"
            else if (name == "[heap]") kind = "heap"
            else if (name ~ /^\/SYSV/) kind = "shared memory (the window image)"
            else if (name ~ /libLLVM/) kind = "libLLVM (Mesa software GL compiler)"
            else if (name ~ /swrast_dri|libgallium/) kind = "Mesa software GL driver"
            else if (name == self) kind = "the program"
            else if (name ~ /\.so/) kind = "other shared libraries"
            else if (name ~ /^\[/) kind = "other " name
            else kind = "mapped files (fonts, caches)"
        }
        /^Rss:/ { rss[kind] += $2; total += $2 }
        END {
            for (k in rss)
                if (rss[k] >= 100) printf "%8.1f MB  %s\n", rss[k] / 1024, k | "sort -rn"
            close("sort -rn")
            printf "%8.1f MB  total\n", total / 1024
        }' "$1"
}

peaks=()
for ((i = 0; i < runs; ++i)); do
    save="$work/save$i"
    mkdir -p "$save"
    if [[ $breakdown -eq 1 && $i -eq 0 ]]; then
        /usr/bin/time -f %M -o "$work/peak" "$bin" "${args[@]}" --save-dir "$save" >/dev/null 2>&1 &
        timer=$!
        best=0
        sleep 0.05
        pid=$(pgrep -P "$timer" | head -1 || true)
        while [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; do
            rss=$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
            if [[ -n "$rss" && "$rss" -gt "$best" ]] && cp "/proc/$pid/smaps" "$work/smaps.new" 2>/dev/null; then
                best=$rss
                mv "$work/smaps.new" "$work/smaps"
            fi
            sleep 0.02
        done
        wait "$timer" || true
    else
        /usr/bin/time -f %M -o "$work/peak" "$bin" "${args[@]}" --save-dir "$save" >/dev/null 2>&1 || true
    fi
    peak=$(tail -1 "$work/peak")
    peaks+=("$peak")
    echo "peak: $(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }') MB ($peak kB)"
done
if [[ $breakdown -eq 1 && -f "$work/smaps" ]]; then
    echo "at the largest sample:"
    summarise "$work/smaps"
fi
median=$(printf '%s\n' "${peaks[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "median peak of $runs: $(awk -v k="$median" 'BEGIN { printf "%.1f", k / 1024 }') MB ($median kB)"
