#pragma once
// The interface rect of the element a component sits on (every element made by UiKit has one).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::InGame {

inline engine::RectTransform* RectOf(const engine::Component* c) {
    return c ? c->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace Korvane::InGame
