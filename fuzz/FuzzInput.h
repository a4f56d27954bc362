#pragma once
// Shared by the fuzz targets: the readers under test take files, so each input is written to
// one scratch file of this process first.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace SiegeFuzz {

// The scratch file, named after the process so parallel runs do not meet; removed at exit.
inline const std::string& ScratchFile(const char* name) {
    static const std::string path = [name] {
        const char* tmp = std::getenv("TMPDIR");
        std::string p =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/siege-fuzz-" + std::to_string(::getpid()) + "-" + name;
        std::atexit([] { std::remove(ScratchFile(nullptr).c_str()); });
        return p;
    }();
    return path;
}

inline const std::string& WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchFile(name);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The readers report what they refuse; a fuzz run would drown in those lines.
inline void Quiet() { engine::Log::SetConsoleEnabled(false); }

}  // namespace SiegeFuzz
