#pragma once
// The match's story on the result screens: a small line chart of each side's strength over
// the match, one line in each side's colour, with a tick at the top for every capture in
// the capturing side's colour. Reads the match story as it is drawn.
#include "engine/ui/Graphic.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame::UI {

class MatchStoryChart : public engine::Graphic {
public:
    MatchStoryChart() { RaycastTarget = false; }
    static MatchStoryChart* Create(engine::RectTransform* parent);
    // The most points drawn per line; longer matches are thinned evenly.
    int MaxPoints = 90;
    void Draw(const engine::UiDrawArgs& args) override;
};

}  // namespace Korvane::InGame::UI
