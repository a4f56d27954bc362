#include "engine/core/ObjectArena.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define SIEGE_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIEGE_PLAIN_HEAP 1
#endif
#endif

namespace engine::ObjectArena {

#ifdef SIEGE_PLAIN_HEAP

void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGranule = 16;    // every block is this aligned
constexpr std::size_t kLargest = 2048;  // bigger blocks come from the heap
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kChunk = 2 * 1024 * 1024;  // one large page

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses + 1] = {};
    char* cursor = nullptr;  // the unused end of the newest chunk
    char* end = nullptr;
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // never destroyed: blocks may be freed while statics go
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

void NewChunk(Pool& pool) {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (!chunk) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint; without it the chunk still works
#endif
    pool.cursor = static_cast<char*>(chunk);
    pool.end = pool.cursor + kChunk;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    const std::size_t bytes = c * kGranule;
    if (static_cast<std::size_t>(pool.end - pool.cursor) < bytes) NewChunk(pool);
    void* block = pool.cursor;
    pool.cursor += bytes;
    return block;
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

#endif

}  // namespace engine::ObjectArena
