#pragma once
// Templates (prefabs) are factories: a name and a function that fills a fresh, inactive
// root object with children and components. Instantiate activates the root afterwards, so
// every component of the tree exists before the first Awake runs.
#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    bool activeOnStart = true;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
