#pragma once
// A material is a named colour (flat shading); renderers share them by pointer, so changing
// a shared material recolours every renderer that uses it.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 0};  // added on top of the lit colour (lights, glows)
    bool unlit = false;          // drawn at full colour regardless of light (labels, effects)
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

}  // namespace engine
