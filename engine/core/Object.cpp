#include "engine/core/Object.h"

namespace engine {
namespace {
std::uint64_t g_nextInstanceId = 1;

// The slots of the life table. Never freed: tokens may be checked while statics go away.
struct LifeTable {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> free;  // slots whose object died, reused newest first
};
LifeTable& Table() {
    static LifeTable* table = new LifeTable();
    return *table;
}
}  // namespace

Object::Object() : _instanceId(g_nextInstanceId++) {
    LifeTable& t = Table();
    std::uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(0);
        Life::s_generations = t.generations.data();
    }
    _life = engine::Life(slot, t.generations[slot]);
}

Object::~Object() { MarkDead(); }

void Object::MarkDead() {
    if (!_life.alive()) return;
    LifeTable& t = Table();
    // The next generation: every token of this object reads dead from now on, and the slot
    // can serve a new object at once (its tokens carry the new generation).
    ++t.generations[_life._slot];
    t.free.push_back(_life._slot);
}

}  // namespace engine
