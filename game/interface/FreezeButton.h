#pragma once
// The in-match offer of the freeze for a video: the opponents stand still for the rest of the match.
#include "game/interface/TimedOfferButton.h"

namespace engine {
class RectTransform;
}

namespace Korvane::InGame::UI {

class FreezeButton : public TimedOfferButton {
public:
    static constexpr const char* PlacementName = "reward_freeze";
    static FreezeButton* Create(engine::RectTransform* parent);

protected:
    const char* Placement() const override { return PlacementName; }
    bool& VideoUnderWay() const override;
    void Apply() override;
};

}  // namespace Korvane::InGame::UI
