#pragma once
// Routines: C++20 coroutines resumed by the scene once per frame or after a wait.
//
//   engine::Routine Blink(Lamp* lamp) {
//       for (;;) { lamp->Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   component->StartRoutine(Blink(lamp));
//
// A routine runs synchronously up to its first wait when started, stops with its owner
// (destroyed or deactivated) and may co_await another Routine, which runs to its end first.
// A routine stopped from inside itself runs on to its next wait and is released there; an
// exception escaping a routine is logged and stops that routine only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/ObjectArena.h"

namespace engine {

class Scene;

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};  // game clock
struct WaitForSecondsRealtime {
    float seconds;
};  // unscaled clock
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    enum class WaitKind { None, Frame, GameTime, RealTime, Until, While, Child };

    struct promise_type {
        Scene* scene = nullptr;
        WaitKind wait = WaitKind::None;
        int frame = 0;
        double until = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        // Routine frames live in the object arena (see ObjectArena.h).
        static void* operator new(std::size_t size) { return ObjectArena::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept { ObjectArena::Free(block, size); }

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        // A child handed over by co_await but never picked up by the runner dies with its parent.
        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(Routine&& nested);
        std::suspend_always await_transform(Routine& nested) { return await_transform(std::move(nested)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// Identifies a started routine for StopRoutine; 0 is "none".
using RoutineId = std::uint64_t;

}  // namespace engine
