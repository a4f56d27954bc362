#pragma once
// What the player has in front of them, read from the interface as it stands: the panels
// shown and the buttons a finger could press right now. The script driver answers `state`
// and finds what `tap NAME` means with it, so it reads nothing but the panel base class and
// the toolkit's own rules (visibility, canvas groups, touch routing) and keeps working
// whatever panels the game adds.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace Korvane::InGame::UI {

class ScreenState {
public:
    struct Tappable {
        std::string Name;  // the button's object name
        engine::Button* Button = nullptr;
        engine::Vec2 Centre;  // screen pixels
    };

    // Component names of every panel that is shown and whose object is active, in scene
    // order, each name once.
    static std::vector<std::string> ShownPanels(const engine::Scene& scene);

    // The buttons a tap at their centre would press: active, interactable, drawn (their
    // canvas groups not faded out), centre on a screen of `screenSize` pixels, and that
    // centre not covered by anything that stops touches, laid out for the screen size the
    // interface system was last given. In scene order. Nothing when the scene has no
    // interface.
    static std::vector<Tappable> TappableButtons(engine::Scene& scene, engine::Vec2 screenSize);
    // The first tappable button of that name, or none.
    static std::optional<Tappable> FindTappable(engine::Scene& scene, engine::Vec2 screenSize, const std::string& name);
};

}  // namespace Korvane::InGame::UI
