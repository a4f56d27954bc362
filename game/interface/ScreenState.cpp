/*
 * Answers what is on screen by querying the live scene, keeping no state between calls. Panels are
 * listed by their runtime type. Buttons pass through a chain of checks that ends in a real raycast
 * at their centre, so the result follows the same touch routing as a finger. FindTappable searches
 * that same list.
 */
#include "game/interface/ScreenState.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerTarget.h"
#include "engine/ui/UiSystem.h"
#include "game/interface/UIPanel.h"

namespace Korvane::InGame::UI {

namespace {
// The press handler a touch at the hit element goes to, as the interface system picks it:
// the nearest one at or above it, up to its canvas.
const engine::Component* PressHandlerAt(const engine::RectTransform& hit) {
    for (const engine::Transform* t = &hit.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            // Disabled or dying components are passed over, so the search goes on to the next
            // handler upwards.
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            if (const auto* target = dynamic_cast<const engine::UiPointerTarget*>(c.get());
                target && target->HandlesPress())
                return c.get();
        }
    return nullptr;
}
}  // namespace

std::vector<std::string> ScreenState::ShownPanels(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (const UIPanel* panel : scene.FindObjectsOfType<UIPanel>()) {
        if (!panel->IsShown()) continue;
        // Dereferencing the pointer makes typeid give the derived panel's type rather than
        // UIPanel.
        std::string name = engine::ShortTypeName(typeid(*panel));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

std::vector<ScreenState::Tappable> ScreenState::TappableButtons(engine::Scene& scene, engine::Vec2 screenSize) {
    std::vector<Tappable> out;
    engine::UiSystem* ui = scene.FindSystem<engine::UiSystem>();
    if (!ui) return out;
    // The rectangles and the raycast below depend on current positions, so layout has to come
    // first.
    ui->Layout();
    const engine::RectF screen{0, 0, screenSize.x, screenSize.y};
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
        const engine::CanvasGroup::Effective group = engine::CanvasGroup::For(button->gameObject());
        if (group.alpha <= 0 || !group.blocksRaycasts) continue;
        const engine::RectTransform* rect = button->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::RectF r = rect->ScreenRect();
        // Only the centre must be on screen: on a 1080-wide screen, a button from 950 to 1150
        // passes with its centre at 1050, while one from 1000 to 1200 fails at 1100.
        if (r.width <= 0 || r.height <= 0 || !screen.Contains(r.center())) continue;
        const engine::RectTransform* hit = ui->Raycast(r.center());
        // The hit is often a child such as the icon or caption, so the handler above it is
        // compared, not the hit itself. A covering element leads to another handler or to none.
        if (!hit || PressHandlerAt(*hit) != button) continue;
        out.push_back({button->gameObject().name(), button, r.center()});
    }
    return out;
}

// When names repeat, the first in scene order wins. Every call lays out and tests the whole
// interface again, and the returned button pointer does not keep the button alive.
std::optional<ScreenState::Tappable> ScreenState::FindTappable(engine::Scene& scene, engine::Vec2 screenSize,
                                                               const std::string& name) {
    for (const Tappable& t : TappableButtons(scene, screenSize))
        if (t.Name == name) return t;
    return std::nullopt;
}

}  // namespace Korvane::InGame::UI
