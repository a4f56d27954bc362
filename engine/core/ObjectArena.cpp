#include "engine/core/ObjectArena.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
std::size_t ReservedBytes() { return 0; }

#else

namespace {

constexpr std::size_t kGranule = 16;    // every block is this aligned
constexpr std::size_t kLargest = 2048;  // bigger blocks come from the heap
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kChunk = 2 * 1024 * 1024;  // one large page, cut into pages
constexpr std::size_t kPage = 64 * 1024;
constexpr std::size_t kWords = kPage / kGranule / 64;  // bits for the smallest blocks

// A page holds blocks of one size behind its header, and a bit for each free one.
struct Page {
    Page* prev = nullptr;  // in its size's queue of pages with room, or the list of empty pages
    Page* next = nullptr;
    std::uint32_t blockSize = 0;
    std::uint16_t sizeClass = 0;
    std::uint16_t capacity = 0;
    std::uint16_t live = 0;
    std::uint16_t cursor = 0;  // the first block not yet looked at while the page serves
    bool queued = false;
    std::uint64_t freeBits[kWords];
};
constexpr std::size_t kHeader = (sizeof(Page) + 63) / 64 * 64;

struct Queue {
    Page* head = nullptr;
    Page* tail = nullptr;
};

struct Pool {
    Page* serving[kClasses + 1] = {};  // the page each size takes its next blocks from
    Queue roomy[kClasses + 1];         // pages of that size with free blocks, oldest first
    Page* empty = nullptr;             // pages holding nothing, for any size
    std::size_t reserved = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // never destroyed: blocks may be freed while statics go
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

Page* PageOf(void* block) {
    return reinterpret_cast<Page*>(reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{kPage} - 1));
}
char* FirstBlock(Page* p) { return reinterpret_cast<char*>(p) + kHeader; }

void PushBack(Queue& q, Page* p) {
    p->prev = q.tail;
    p->next = nullptr;
    if (q.tail) q.tail->next = p;
    else q.head = p;
    q.tail = p;
    p->queued = true;
}

void Unlink(Queue& q, Page* p) {
    if (p->prev) p->prev->next = p->next;
    else q.head = p->next;
    if (p->next) p->next->prev = p->prev;
    else q.tail = p->prev;
    p->prev = p->next = nullptr;
    p->queued = false;
}

void Release(Pool& pool, Page* p) {
    p->prev = nullptr;
    p->next = pool.empty;
    p->queued = false;
    pool.empty = p;
}

void AddChunk(Pool& pool) {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (!chunk) throw std::bad_alloc();
    pool.reserved += kChunk;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint; without it the chunk still works
#endif
    char* base = static_cast<char*>(chunk);
    for (std::size_t i = kChunk / kPage; i-- > 0;) Release(pool, ::new (base + i * kPage) Page());
}

Page* TakeEmpty(Pool& pool, std::size_t c) {
    if (!pool.empty) AddChunk(pool);
    Page* p = pool.empty;
    pool.empty = p->next;
    p->prev = p->next = nullptr;
    p->queued = false;
    p->blockSize = static_cast<std::uint32_t>(c * kGranule);
    p->sizeClass = static_cast<std::uint16_t>(c);
    p->capacity = static_cast<std::uint16_t>((kPage - kHeader) / p->blockSize);
    p->live = 0;
    p->cursor = 0;
    std::memset(p->freeBits, 0, sizeof p->freeBits);
    for (std::size_t i = 0; i < p->capacity; i += 64) {
        const std::size_t n = std::min<std::size_t>(64, p->capacity - i);
        p->freeBits[i / 64] = n == 64 ? ~0ull : (1ull << n) - 1;
    }
    return p;
}

// The first free block at or after the page's cursor, in address order.
void* TakeFrom(Page* p) {
    const std::size_t words = (p->capacity + 63) / 64;
    std::size_t w = p->cursor / 64;
    if (w >= words) return nullptr;
    std::uint64_t bits = p->freeBits[w] & (~0ull << (p->cursor % 64));
    while (!bits) {
        if (++w >= words) {
            p->cursor = p->capacity;
            return nullptr;
        }
        bits = p->freeBits[w];
    }
    const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    p->freeBits[w] &= ~(1ull << (i % 64));
    ++p->live;
    p->cursor = static_cast<std::uint16_t>(i + 1);
    return FirstBlock(p) + i * p->blockSize;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t c = ClassOf(size);
    Page*& serving = pool.serving[c];
    if (serving)
        if (void* block = TakeFrom(serving)) return block;
    // The serving page has nothing free ahead of its cursor: it joins the back of the queue if
    // it has room behind it, and the oldest page with room serves next. Blocks are so handed
    // out in sweeps through memory, and things made one after another lie one after another.
    if (serving) {
        if (serving->live == 0) Release(pool, serving);
        else if (serving->live < serving->capacity) PushBack(pool.roomy[c], serving);
    }
    Queue& roomy = pool.roomy[c];
    Page* next = roomy.head;
    if (next) Unlink(roomy, next);
    else next = TakeEmpty(pool, c);
    next->cursor = 0;
    serving = next;
    return TakeFrom(next);  // a page with room always has a block
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Page* p = PageOf(block);
    const std::size_t i = static_cast<std::size_t>(static_cast<char*>(block) - FirstBlock(p)) / p->blockSize;
    p->freeBits[i / 64] |= 1ull << (i % 64);
    --p->live;
    Pool& pool = ThePool();
    const std::size_t c = p->sizeClass;
    if (p == pool.serving[c]) return;
    if (p->live == 0) {
        if (p->queued) Unlink(pool.roomy[c], p);
        Release(pool, p);
    } else if (!p->queued) {
        PushBack(pool.roomy[c], p);
    }
}

std::size_t ReservedBytes() { return ThePool().reserved; }

#endif

}  // namespace engine::ObjectArena
