#pragma once
// Base of everything that lives in a scene, and the weak reference that reads as gone
// once its target has been destroyed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ObjectArena.h"
#include "engine/core/Prefetch.h"

namespace engine {

// Names the life of one object: reads alive until the object is destroyed, dead forever
// after. Eight bytes, copied freely. Every object's life is one number in a single dense
// table (a slot and the generation it is on), so the thousands of "is it still there?"
// checks of a busy frame read a few cache lines instead of one heap block per object.
class Life {
public:
    Life() = default;
    bool alive() const { return _slot != kNone && Generations()[_slot] == _generation; }
    // Names some object (alive or not); a default token names nothing.
    bool empty() const { return _slot == kNone; }
    bool operator==(const Life&) const = default;
    // Asks for the table entry early, for loops that check thousands of lives.
    void Prefetch() const {
        if (_slot != kNone) __builtin_prefetch(Generations() + _slot);
    }

private:
    friend class Object;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    Life(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}
    // The current generation of every slot; a slot moves on to the next generation when its
    // object dies, which is what turns every token of that object dead.
    static const std::uint32_t* Generations() { return s_generations; }
    static inline const std::uint32_t* s_generations = nullptr;
    std::uint32_t _slot = kNone;
    std::uint32_t _generation = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Scene objects and components live in the object arena (see ObjectArena.h).
    static void* operator new(std::size_t size) { return ObjectArena::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectArena::Free(block, size); }

    std::uint64_t InstanceId() const { return _instanceId; }
    Life LifeToken() const { return _life; }
    bool IsAlive() const { return _life.alive(); }

protected:
    // Called by the scene right before the object is freed.
    void MarkDead();

private:
    engine::Life _life;
    std::uint64_t _instanceId;
};

// Weak reference to a scene object or component. get() returns nullptr once the target
// has been destroyed, so "if the soldier still exists" is always a safe test.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : _ptr(other.get()) {
        if (_ptr) _life = static_cast<const Object*>(_ptr)->LifeToken();
    }

    T* get() const { return _life.alive() ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _life = {};
    }
    // Asks early for the target's life entry and its block (as far as T reaches), for loops
    // that are about to read them (a dead target's block may be fetched for nothing).
    void Prefetch() const {
        _life.Prefetch();
        if (_ptr) PrefetchBytes(_ptr, sizeof(T));
    }

    // Two references are equal when they name the same live target (dead ones equal nullptr).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* _ptr = nullptr;
    engine::Life _life;
};

}  // namespace engine
