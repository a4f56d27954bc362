#!/usr/bin/env bash
# Plays every shipped level headless with the autoplayer for several seeds and prints one
# digest line per match (level, seed, checksum of the full event log and summary), so a change
# that must not change the game can be checked: run it before and after and diff the output.
#   tools/sim_digest.sh [--bin build/release/siegeroads] [--seeds "1 2 3"] > before.txt
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/release/siegeroads
SEEDS="1 2 3"
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) BIN=$2; shift 2 ;;
    --seeds) SEEDS=$2; shift 2 ;;
    *) echo "sim_digest: unknown option $1" >&2; exit 2 ;;
  esac
done
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for level in data/levels/level_*.json data/levels/bonus_[0-9]*.json data/levels/tutorial.json; do
  for seed in $SEEDS; do
    # A match that fails is part of the digest (its status), not the end of the run. The
    # messages are read apart from the output: where they would land in one stream depends on
    # how much output was buffered, so a line more or less would move them.
    out=$("$BIN" sim "$level" --seed "$seed" --autoplay --events --seconds 300 2>"$errors") && status=0 || status=$?
    # Order lines tell what was asked, not what happened: they stay out of the checksum.
    sum=$({ printf '%s\n' "$out" | grep -v '"order"'; echo "--- messages"; cat "$errors"; } | sha256sum | cut -c1-16)
    echo "$(basename "$level") seed $seed status $status $sum"
  done
done
