#!/usr/bin/env bash
# Times how long the window takes to show its first frame: a small preloaded library notes
# the time the program is loaded and the time of the first SDL_RenderPresent, for any build
# of siegeroads, old or new. Needs a display (Xvfb is fine) and a C compiler.
#
#   tools/first_frame.sh [--runs N] BINARY [play options...]
#   SDL_AUDIODRIVER=dummy tools/first_frame.sh --runs 5 build/release/siegeroads   # with a sound device
#   SDL_AUDIODRIVER=none  tools/first_frame.sh --runs 5 build/release/siegeroads   # without one
set -euo pipefail
runs=1
if [[ "${1:-}" == "--runs" ]]; then runs=$2; shift 2; fi
bin=${1:?usage: tools/first_frame.sh [--runs N] BINARY [play options...]}
shift
work=$(mktemp -d /tmp/first-frame-XXXXXX)
trap 'rm -rf "$work"' EXIT
cat >"$work/shim.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
static struct timespec loaded;
static int shown;
__attribute__((constructor)) static void at_load(void) { clock_gettime(CLOCK_MONOTONIC, &loaded); }
void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    if (!shown++) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        double ms = (now.tv_sec - loaded.tv_sec) * 1e3 + (now.tv_nsec - loaded.tv_nsec) / 1e6;
        fprintf(stderr, "first frame: %.0f ms\n", ms);
        _exit(0);
    }
}
C
cc -shared -fPIC -O2 -o "$work/shim.so" "$work/shim.c" -ldl
save="$work/save"
mkdir -p "$save"
for ((i = 0; i < runs; ++i)); do
    LD_PRELOAD="$work/shim.so" "$bin" play --save-dir "$save" "$@" 2>&1 | grep '^first frame' || echo "no frame shown"
done
