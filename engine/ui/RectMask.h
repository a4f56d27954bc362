#pragma once
// Cuts everything drawn by the element's children to the element's rect (scroll views'
// viewports), and keeps touches outside it from reaching them.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
