#pragma once
// Asking for memory ahead of use, for the loops that walk thousands of scattered blocks.
#include <cstddef>

namespace engine {

// Asks for the cache lines holding `bytes` from `at` on (a line at a time from `at`; addresses
// only, nothing is read, so a block that is gone by now costs a wasted fetch at most).
inline void PrefetchBytes(const void* at, std::size_t bytes) {
    const char* p = static_cast<const char*>(at);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
}

}  // namespace engine
