#pragma once
// Keeps the scene's running routines and resumes them when their waits are over.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Scene;

class RoutineRunner {
public:
    explicit RoutineRunner(Scene& scene) : _scene(scene) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    // Resumes every routine whose wait is over, in the order they were started.
    void Tick();
    std::size_t Count() const;

private:
    struct Entry {
        RoutineId id = 0;
        const Component* owner = nullptr;
        std::shared_ptr<Life> ownerLife;
        std::vector<Routine::Handle> stack;  // innermost nested routine last
        bool running = false;
        bool stopped = false;
    };
    bool Ready(const Entry& e) const;
    void Step(std::size_t index);
    static void DestroyStack(Entry& e);
    void Compact();

    Scene& _scene;
    std::vector<Entry> _entries;
    RoutineId _nextId = 1;
    int _depth = 0;
};

}  // namespace engine
