#!/usr/bin/env bash
# Installs the Debian packages Siege Roads builds with, when any are missing.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  nlohmann-json3-dev libstb-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  APT=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  APT=(sudo apt-get)
else
  echo "setup: these packages are missing and neither root nor sudo is available to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${APT[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${APT[@]}" update && "${APT[@]}" install -y --no-install-recommends "${missing[@]}" || {
    echo "setup: apt-get could not install: ${missing[*]}" >&2
    exit 1
  }
fi
