#!/usr/bin/env bash
# The same match on every device: builds Siege Roads for Linux aarch64 (phones are ARM64) with
# Debian's cross compiler, runs every suite under qemu's user-mode emulator and compares the
# aarch64 build with the native one: the simulator's digest on every shipped level for three
# seeds (tools/sim_digest.sh), the demo's screenshots pixel by pixel and, when the game has
# them, replays recorded on one side and played on the other.
#   tools/cross-check.sh [--jobs N] [--seeds "1 2 3"]
# Not part of ./test: it adds the arm64 package architecture to the machine. It installs what
# it needs itself and refuses to go on if apt-get would remove any installed package.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=4
SEEDS="1 2 3"
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) JOBS=$2; shift 2 ;;
    --seeds) SEEDS=$2; shift 2 ;;
    *) echo "cross-check: unknown option $1" >&2; exit 2 ;;
  esac
done
NATIVE=build/test
CROSS=build/arm64
OUT=build/cross-check
mkdir -p "$OUT"

# --- Packages -------------------------------------------------------------------------------
# The multiarch -dev packages of the libraries the game links, the cross compiler and qemu.
PACKAGES=(
  g++-aarch64-linux-gnu qemu-user-static python3
  libsdl2-dev:arm64 libsdl2-ttf-dev:arm64
  libfontconfig-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
)
install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "cross-check: needs root to install ${missing[*]}" >&2
    exit 1
  fi
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "cross-check: adding the arm64 package architecture" >&2
    dpkg --add-architecture arm64
  fi
  apt-get update >/dev/null
  # A dry run first: on a shared machine nothing installed may go away.
  local plan
  plan=$(apt-get install -s --no-remove --no-install-recommends "${missing[@]}" 2>&1) || {
    echo "$plan" >&2
    echo "cross-check: apt-get cannot install ${missing[*]} without removing packages" >&2
    exit 1
  }
  if grep -q '^Remv' <<<"$plan"; then
    grep '^Remv' <<<"$plan" >&2
    echo "cross-check: installing would remove the packages above; stopped" >&2
    exit 1
  fi
  echo "cross-check: installing ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-remove --no-install-recommends "${missing[@]}" >"$OUT/apt.log"
}
install_packages
tools/setup.sh

# --- Builds ---------------------------------------------------------------------------------
echo "cross-check: native build ($NATIVE)"
cmake -S . -B "$NATIVE" -DSIEGE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$NATIVE" -j"$JOBS" --target siegeroads >/dev/null
echo "cross-check: aarch64 build ($CROSS)"
cmake -S . -B "$CROSS" -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/aarch64-linux-gnu.cmake" -DSIEGE_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIEGE_BUILD_TESTS=ON -DSIEGE_BUILD_BENCH=OFF >/dev/null
cmake --build "$CROSS" -j"$JOBS" >/dev/null
file -L "$CROSS/siegeroads" | grep -q "ARM aarch64" || { echo "cross-check: $CROSS/siegeroads is not an aarch64 binary" >&2; exit 1; }
ARM_BIN=$ROOT/$CROSS/siegeroads-emulated  # written by CMake: qemu-aarch64-static siegeroads "$@"

status=0
# --- Suites under qemu ----------------------------------------------------------------------
# ctest runs every test binary through CMAKE_CROSSCOMPILING_EMULATOR, and the tests that start
# the game through build/arm64/siegeroads-emulated. `levels balance` starts copies of itself
# (/proc/self/exe), which qemu's user mode cannot do alone: the suites run in a user and mount
# namespace of their own with the aarch64 binary format registered there only, so the
# machine's binfmt_misc is left as it is.
with_aarch64_binfmt() {
  unshare --user --map-root-user --mount bash -c '
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc &&
      cat /usr/lib/binfmt.d/qemu-aarch64.conf >/proc/sys/fs/binfmt_misc/register && exec "$@"' _ "$@"
}
echo "cross-check: suites under qemu"
RUN=()
if with_aarch64_binfmt true 2>/dev/null; then
  RUN=(with_aarch64_binfmt)
else
  echo "cross-check: no binfmt_misc of our own here (it needs Linux 6.7): levels balance cannot start copies of itself"
fi
if "${RUN[@]}" ctest --test-dir "$CROSS" -j"$JOBS" --output-on-failure --no-tests=error >"$OUT/ctest.log" 2>&1; then
  echo "cross-check: suites: $(grep -E 'tests passed' "$OUT/ctest.log")"
else
  grep -E 'tests passed|Failed|\*\*\*' "$OUT/ctest.log" | tail -20
  echo "cross-check: suites FAILED under qemu (log: $OUT/ctest.log)"
  status=1
fi

# --- The simulator ----------------------------------------------------------------------------
echo "cross-check: simulator digest, seeds $SEEDS"
tools/sim_digest.sh --bin "$ROOT/$NATIVE/siegeroads" --seeds "$SEEDS" >"$OUT/digest-x86_64.txt"
tools/sim_digest.sh --bin "$ARM_BIN" --seeds "$SEEDS" >"$OUT/digest-aarch64.txt"
matches=$(wc -l <"$OUT/digest-x86_64.txt")
if diff "$OUT/digest-x86_64.txt" "$OUT/digest-aarch64.txt" >"$OUT/digest.diff"; then
  echo "cross-check: digest: all $matches matches byte-identical"
else
  echo "cross-check: digest: $(grep -c '^>' "$OUT/digest.diff") of $matches matches differ (diff: $OUT/digest.diff)"
  status=1
fi

# --- The demo's screenshots -----------------------------------------------------------------
echo "cross-check: demo screenshots"
rm -rf "$OUT/shots-x86_64" "$OUT/shots-aarch64"
"$NATIVE/siegeroads" demo --shots "$OUT/shots-x86_64" >/dev/null
"$ARM_BIN" demo --shots "$OUT/shots-aarch64" >/dev/null
# Pixel comparison with the standard library only (stb writes plain 8-bit PNGs).
python3 - "$OUT/shots-x86_64" "$OUT/shots-aarch64" <<'EOF' || status=1
import os, struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (0, 2, 4, 6):
                raise SystemExit(f"{path}: only 8-bit PNGs are compared")
            channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, b"".join(rows)

left, right = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(left) if n.endswith(".png"))
if names != sorted(n for n in os.listdir(right) if n.endswith(".png")):
    raise SystemExit("cross-check: screenshots: the two demos wrote different files")
largest, failed = 0, False
for name in names:
    wl, hl, a = pixels(os.path.join(left, name))
    wr, hr, b = pixels(os.path.join(right, name))
    if (wl, hl) != (wr, hr):
        print(f"cross-check: screenshots: {name} is {wl}x{hl} on x86-64, {wr}x{hr} on aarch64")
        failed = True
        continue
    diff = max((abs(x - y) for x, y in zip(a, b)), default=0)
    changed = sum(1 for x, y in zip(a, b) if x != y)
    largest = max(largest, diff)
    if diff:
        print(f"cross-check: screenshots: {name}: {changed} channel values differ, by at most {diff}")
print(f"cross-check: screenshots: {len(names)} compared, largest channel difference {largest} (of 255)")
sys.exit(1 if failed else 0)
EOF

# --- Replays across the two -----------------------------------------------------------------
# A replay recorded on one architecture plays again on the other to the same summary and the
# same hash every second (the binary exits 1 naming the first second that differs).
if "$NATIVE/siegeroads" --help 2>&1 | grep -q '^ *replay'; then
  echo "cross-check: replays across the architectures"
  for level in data/levels/level_10.json data/levels/level_40.json; do
    for side in x86_64 aarch64; do
      if [ "$side" = x86_64 ]; then writer=$ROOT/$NATIVE/siegeroads player=$ARM_BIN; else writer=$ARM_BIN player=$ROOT/$NATIVE/siegeroads; fi
      file=$OUT/$(basename "$level" .json)-$side.replay.json
      "$writer" sim "$level" --seed 5 --autoplay --record "$file" 2>/dev/null | tail -1 >"$OUT/recorded.txt"
      if "$player" replay "$file" 2>&1 | tail -1 >"$OUT/replayed.txt" && cmp -s "$OUT/recorded.txt" "$OUT/replayed.txt"; then
        echo "cross-check: replay of $(basename "$level") recorded on $side: the other plays it to the same summary and hashes"
      else
        echo "cross-check: replay of $(basename "$level") recorded on $side DIFFERS on the other: $(cat "$OUT/replayed.txt")"
        status=1
      fi
    done
  done
else
  echo "cross-check: replays: this build has no replay command"
fi

[ "$status" = 0 ] && echo "cross-check: x86-64 and aarch64 agree" || echo "cross-check: differences found"
exit "$status"
