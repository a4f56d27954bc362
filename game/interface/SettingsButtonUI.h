#pragma once
// The main menu's settings button (top left): opens the settings panel.
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame {

class SettingsButtonUI : public ViewPanel {
public:
    static SettingsButtonUI* Create(engine::RectTransform* parent);
    void OnSettingsButton();
};

}  // namespace Korvane::InGame
