#pragma once
// Esc on the desktop and the back key of a phone mean "back": out of an open settings or
// pause panel, in a level the pause panel (or, without one, the main menu), in the shop the
// main menu, and in the main menu, the consent dialog or the tutorial, leaving the game.
#include <functional>

#include "engine/core/Component.h"

namespace Korvane::Managers {

class BackKeyHandler : public engine::Component {
public:
    // Leaves the application (the window closes).
    std::function<void()> Quit;

    // What one press of back does now.
    void OnBack();

protected:
    void Update() override;
};

}  // namespace Korvane::Managers
