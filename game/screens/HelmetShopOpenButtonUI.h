#pragma once
// The main menu's way into the helmet shop: a round button under the coin counter.
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame::UI {

class HelmetShopOpenButtonUI : public ViewPanel {
public:
    // The button "ShopButton" on `parent`, hidden until the menu shows it.
    static HelmetShopOpenButtonUI* Create(engine::RectTransform* parent);
    void OnShopButton();
};

}  // namespace Korvane::InGame::UI
