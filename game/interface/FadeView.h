#pragma once
// The cover over the start of the game: the game's name on the sky colour while the scene
// comes up; start-up fades it away.
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame {

class FadeView : public ViewPanel {
public:
    static FadeView* Create(engine::RectTransform* parent);
};

}  // namespace Korvane::InGame
