#pragma once
// Memory for what a scene makes by the thousand: scene objects, components, tweens and routine
// frames. Blocks come from large chunks the system may back with large pages, cut into pages
// of one block size each. Each size hands out its free blocks in sweeps through its pages:
// the lowest free block ahead of where the last one came from, then the page that has had
// room the longest. Things made one after another (a soldier, the next soldier) so lie one
// after another even after thousands have come and gone, and a frame that walks them in the
// order they were made reads memory in order, instead of wherever the last freed block was.
// Thousands of walkers live in a few megabytes, and a page whose blocks are all freed serves
// any size again.
//
// Main thread only, like everything else in a scene. Memory is kept for reuse, never handed
// back. Under AddressSanitizer every block is a plain heap block, so the sanitizer still sees
// each one.
#include <cstddef>

namespace engine::ObjectArena {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;
// Bytes taken from the system so far (0 where blocks are plain heap blocks).
std::size_t ReservedBytes();

// For std::allocate_shared.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace engine::ObjectArena
