#pragma once
// A hidden switch for clean screenshots and videos: every third tap on an invisible area
// hides the whole interface, or shows it again.
#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Korvane::InGame::UI {

class DisableUI : public engine::Component {
public:
    // The tap area goes on `parent`; `mainCanvas` is the group of the interface it hides.
    static DisableUI* Create(engine::RectTransform* parent, engine::CanvasGroup* mainCanvas);
    void OnTap();

private:
    engine::Ref<engine::CanvasGroup> _mainCanvas;
    int _counter = 0;
};

}  // namespace Korvane::InGame::UI
