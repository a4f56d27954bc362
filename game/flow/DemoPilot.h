#pragma once
// The demo's hands on the menus: it presses what a player would press to keep the game
// going — accept, claim, continue, play — once the button has been on screen for a moment,
// through the same buttons a finger uses. The battles themselves are the autoplayer's.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Korvane::Managers {

class DemoPilot : public engine::Component {
public:
    // Buttons pressed, in this order of preference.
    std::vector<std::string> Buttons{"AcceptButton",   "ClaimButton", "BonusClaimButton", "NoThanksButton",
                                     "ContinueButton", "LaterButton", "LoseItButton",     "StartButton"};
    // How long a button stays on screen before it is pressed (seconds, unscaled).
    float Patience = 1.2f;
    // The screen the interface is laid out for (pixels).
    engine::Vec2 ScreenSize{1080, 2340};

    int Presses() const { return _presses; }

protected:
    void Update() override;

private:
    std::string _waitingFor;
    float _waited = 0;
    int _presses = 0;
};

}  // namespace Korvane::Managers
