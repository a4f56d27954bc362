#pragma once
// Keeps libraries under SDL from printing pages of their own complaints (no sound card, no
// Wayland session) while a device is probed; we report the outcome once ourselves.
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace engine::sdl {

class QuietStderr {
public:
    explicit QuietStderr(bool active = true) {
        if (!active) return;
        std::fflush(stderr);
        _saved = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (_saved >= 0) {
            dup2(_saved, 2);
            close(_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

}  // namespace engine::sdl
