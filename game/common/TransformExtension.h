#pragma once
// Finding a named part somewhere below an object of a template.
#include <string_view>

namespace engine {
class Transform;
}

namespace Plumwick::Base {

struct TransformExtension {
    // Breadth-first from the parent itself (inactive objects included): the first object
    // whose name begins with `name`. So a shallower match wins over a deeper one even when
    // the deeper one comes first in child order. Null when nothing matches or no parent.
    static engine::Transform* FindDeepChild(engine::Transform* parent, std::string_view name);
};

}  // namespace Plumwick::Base
