#pragma once
// Base of everything that lives in a scene, and the weak reference that reads as gone
// once its target has been destroyed.
#include <cstdint>
#include <memory>

namespace engine {

// Shared between an object and every reference to it; outlives the object.
struct Life {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<Life>& LifeToken() const { return _life; }
    bool IsAlive() const { return _life->alive; }

protected:
    // Called by the scene right before the object is freed.
    void MarkDead() { _life->alive = false; }

private:
    std::shared_ptr<Life> _life;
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

    T* get() const { return _life && _life->alive ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { _ptr = nullptr; _life.reset(); }

    // Two references are equal when they name the same live target (dead ones equal nullptr).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<Life> _life;
};

}  // namespace engine
