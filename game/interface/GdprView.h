#pragma once
// The consent dialog of the first start: what the game and its ads do with the player's
// data, links to the privacy policy and the terms, and the accept button. A dim backdrop
// keeps every touch off the game behind it.
#include <functional>

#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame {

class GdprView : public ViewPanel {
public:
    static GdprView* Create(engine::RectTransform* parent);

    std::function<void()> OnAccept;
    std::function<void()> OnPrivacy;
    std::function<void()> OnTerms;
};

}  // namespace Korvane::InGame
