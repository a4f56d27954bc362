/*
 * Walks a transform tree with a first-in, first-out queue instead of recursion, which is what
 * yields the level order.
 */
#include "game/common/TransformExtension.h"

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Plumwick::Base {

engine::Transform* TransformExtension::FindDeepChild(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    std::deque<engine::Transform*> queue{parent};
    while (!queue.empty()) {
        engine::Transform* current = queue.front();
        queue.pop_front();
        // An empty name is a prefix of every name, so it returns the parent itself.
        if (current->gameObject().name().starts_with(name)) return current;
        for (engine::Transform* child : current->children()) queue.push_back(child);
    }
    return nullptr;
}

}  // namespace Plumwick::Base
