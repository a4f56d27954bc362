#pragma once
// The match's pause button (top left): opens the pause panel; until the game has one,
// it leaves the level for the main menu.
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame {

class PauseButtonUI : public ViewPanel {
public:
    static PauseButtonUI* Create(engine::RectTransform* parent);
    void OnPauseButton();
};

}  // namespace Korvane::InGame
