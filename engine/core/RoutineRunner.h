#pragma once
// Keeps the scene's running routines and resumes them when their waits are over.
#include <unordered_map>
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
    // The nested routines of one entry, innermost on top. The top sits inline: most routines
    // never nest, and the frame loop reads the top of every routine.
    struct Stack {
        Routine::Handle top;  // empty once nothing is left
        std::vector<Routine::Handle> below;
        bool empty() const { return !top; }
        Routine::Handle back() const { return top; }
        void push_back(Routine::Handle h) {
            if (top) below.push_back(top);
            top = h;
        }
        void pop_back() {
            if (below.empty()) {
                top = {};
            } else {
                top = below.back();
                below.pop_back();
            }
        }
    };
    struct Entry {
        RoutineId id = 0;
        const Component* owner = nullptr;
        Life ownerLife;
        Stack stack;
        bool running = false;
        bool stopped = false;
    };
    // Entries stay sorted by id (ids only grow, compaction keeps the order), so a lookup
    // by id is a binary search.
    Entry* FindEntry(RoutineId id);
    const Entry* FindEntry(RoutineId id) const;
    bool Ready(std::size_t index);
    void Step(std::size_t index);
    void MarkStopped(Entry& e);
    static void DestroyStack(Entry& e);
    void Compact();

    Scene& _scene;
    std::vector<Entry> _entries;
    // Running routines by owner, so stopping a component's routines (which every destroy
    // and deactivation does) does not scan every routine of the scene.
    std::unordered_map<const Component*, std::vector<RoutineId>> _byOwner;
    std::size_t _stoppedCount = 0;
    RoutineId _nextId = 1;
    int _depth = 0;
};

}  // namespace engine
