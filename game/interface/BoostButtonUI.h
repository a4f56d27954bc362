#pragma once
// The in-match offer of the map boost for a video. It also grants the boost asked for from
// the main menu's boosted start (the same placement), so it listens while its offer is hidden.
#include "engine/services/Localization.h"
#include "game/interface/TimedOfferButton.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class BoostButtonUI : public TimedOfferButton {
public:
    static constexpr const char* PlacementName = "reward_start_boost";
    static BoostButtonUI* Create(engine::RectTransform* parent);

    void ShowOffer() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    const char* Placement() const override { return PlacementName; }
    bool& VideoUnderWay() const override;
    void Apply() override;

private:
    void RefreshCaption();
    engine::Ref<engine::Text> _btnText;
    engine::Localization::SubscriptionId _languageSubscription = 0;
};

}  // namespace Korvane::InGame::UI
