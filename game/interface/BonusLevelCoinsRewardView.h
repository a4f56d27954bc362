#pragma once
// The bonus level's running gold total, with a coin that rises as the total nears the most
// the level can pay. Follows the gold mines' ticks, whatever mine ticked.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "game/interface/ViewPanel.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Korvane::InGame::UI {

class BonusLevelCoinsRewardView : public ViewPanel {
public:
    static BonusLevelCoinsRewardView* Create(engine::RectTransform* parent);

    void ShowUI() override;
    // The lowest and highest anchor height of the coin.
    engine::Vec2 GoldIconTopMinMax{0.3f, 0.7f};

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Text> _goldText;
    engine::Ref<engine::RectTransform> _goldIcon;
    engine::SubscriptionId _tickSubscription = 0;
};

}  // namespace Korvane::InGame::UI
