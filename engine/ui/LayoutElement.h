#pragma once
// Tells a row layout how big an element wants to be, or to leave it alone. A negative
// preferred size means "not set": the layout then uses the element's text size (for a
// Text) or its current size.
#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool IgnoreLayout = false;
    float PreferredWidth = -1;
    float PreferredHeight = -1;
};

}  // namespace engine
