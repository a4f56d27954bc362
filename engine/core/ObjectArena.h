#pragma once
// Memory for what a scene makes by the thousand: scene objects, components, tweens and routine
// frames. Blocks come from large chunks the system may back with large pages, one after another
// in the order they are asked for (so a soldier's pieces lie together), and a freed block
// serves the next one of its size. Thousands of walkers then live in a few megabytes instead of
// all over the heap, which keeps a busy frame from waiting on memory.
//
// Main thread only, like everything else in a scene. Memory is kept for reuse, never handed
// back. Under AddressSanitizer every block is a plain heap block, so the sanitizer still sees
// each one.
#include <cstddef>

namespace engine::ObjectArena {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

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
