/*
 * Shows the gold of a bonus level as a badge with a number and a coin that rises towards the
 * level's maximum. Create() builds the badge and leaves it inactive until ShowUI(). While enabled
 * it listens for gold-mine ticks, and each tick runs Refresh(), which reads the amounts from the
 * GameplayManager, so none are kept here.
 */
#include "game/interface/BonusLevelCoinsRewardView.h"

#include <algorithm>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/GameplayManager.h"
#include "game/common/InGameEvents.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

BonusLevelCoinsRewardView* BonusLevelCoinsRewardView::Create(engine::RectTransform* parent) {
    engine::RectTransform* badge = UiKit::Panel(parent, "BonusLevelCoinsRewardView", "pill");
    badge->Place({0.5f, 1.0f}, {0, -270}, {360, 110}, {0.5f, 1.0f});
    auto* view = badge->gameObject().AddComponent<BonusLevelCoinsRewardView>();
    // The coin climbs a short track at the badge's left end.
    engine::RectTransform* track = UiKit::Group(badge, "CoinTrack");
    track->Place({0.0f, 0.5f}, {70, 0}, {90, 100});
    engine::RectTransform* coin = RectOf(UiKit::Icon(track, "GoldIcon", "HC_CoinIconShiny"));
    // The height of 0.3 is provisional, as Refresh() overwrites both vertical anchors.
    coin->Place({0.5f, 0.3f}, {0, 0}, {72, 72});
    view->_goldIcon = coin;
    view->_goldText = UiKit::Text(badge, "Gold", "counter", "0");
    RectOf(view->_goldText.get())->Place({0.0f, 0.5f}, {230, 0}, {220, 100});
    UiKit::View(badge);
    badge->gameObject().SetActive(false);
    return view;
}

void BonusLevelCoinsRewardView::OnEnable() {
    // The tick's three numbers are ignored: the event is only the cue to read the totals again.
    _tickSubscription = engine::EventHub::Instance().Subscribe(InGameEvents::OnGoldMineAnimationTick,
                                                               [this](int, int, int) { Refresh(); });
}

void BonusLevelCoinsRewardView::OnDisable() {
    // The callback holds a bare `this`, so it has to come off whenever the badge is disabled.
    // OnEnable() subscribes anew.
    engine::EventHub::Instance().Unsubscribe(_tickSubscription);
    _tickSubscription = 0;
}

void BonusLevelCoinsRewardView::ShowUI() {
    View().Show();
    // Ticks that came while the badge was disabled were not heard, so the figures are caught up
    // here.
    Refresh();
}

void BonusLevelCoinsRewardView::Refresh() {
    const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    const int gold = gameplay ? gameplay->BonusLevelReward() : 0;
    const int most = gameplay ? gameplay->BonusLevelMaxReward() : 0;
    if (engine::Text* t = _goldText.get()) t->SetText(std::to_string(gold));
    if (engine::RectTransform* icon = _goldIcon.get()) {
        // Gold of 30 out of 120 gives 0.25, and gold above the maximum stays at 1. Without a
        // manager or a maximum the share is 0, which also avoids dividing by zero.
        const float share = most > 0 ? std::clamp(static_cast<float>(gold) / static_cast<float>(most), 0.0f, 1.0f)
                                     : 0.0f;
        // x is the anchor height at no gold and y the one at the full amount, so a share of 0.25
        // lies a quarter of the way between.
        const float y = GoldIconTopMinMax.x + (GoldIconTopMinMax.y - GoldIconTopMinMax.x) * share;
        // Both anchors get the same value, since a gap between them would stretch the icon with
        // its track.
        icon->AnchorMin.y = icon->AnchorMax.y = y;  // the height only; it stays where it is across
    }
}

}  // namespace Korvane::InGame::UI
