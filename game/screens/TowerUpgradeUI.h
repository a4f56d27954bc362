#pragma once
// The strip of upgrade cards in the main menu, one card per upgradable kind, between the
// menu's island and its Play button. It scrolls sideways and settles on a card after a
// swipe; on opening it centres the card worth a look (a kind unlocked right now, else the
// dearest one the player can buy). Buying goes through TowerUpgradesManager::BuyLevel.
//
// Cards sit 410 units apart; the row's left padding puts card 0 in the middle at strip
// position 0, so position -410 k centres card k.
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/EventHub.h"
#include "engine/services/Localization.h"
#include "game/common/EnvironmentType.h"
#include "game/interface/UIPanel.h"

namespace engine {
class CanvasGroup;
class GameObject;
class HorizontalLayout;
class RectTransform;
class ScrollView;
}  // namespace engine

namespace Korvane::InGame::UI {

class TowerUpgradeSingleUI;

class TowerUpgradeUI : public UIPanel {
public:
    static constexpr float WidthBetweenSingleUI = 410.0f;
    static constexpr float WidthUI = 360.0f;
    // Height of the strip's centre above the bottom of the screen.
    static constexpr float StripCentreY = 1090.0f;

    static TowerUpgradeUI* Create(engine::RectTransform* parent);

    void ShowUI() override { ShowWith(false); }
    // Opens the strip; with `deferredUnlockAnimation` a newly reached unlock waits (the bonus
    // offer is up) and plays once that offer has gone.
    void ShowWith(bool deferredUnlockAnimation) override;
    void HideUI(bool force = false) override;
    bool IsShown() const override { return _shown; }

    void PlayUnlockAnimation();
    void OnNextButton();
    void OnPrevButton();
    // The buy button of a card: sells the next level when the card offers it.
    void OnUpgradeButton(EnvironmentType kind);

    const std::vector<engine::Ref<TowerUpgradeSingleUI>>& Cards() const { return _upgradeCards; }
    // The strip's horizontal position (0: card 0 centred).
    float StripPosition() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build(engine::RectTransform& root);
    void UpdateCadsOnShow(bool deferredUnlockAnimation);
    void RefreshAll();
    void OnBought(EnvironmentType kind);
    void MoveTo(float x, float duration);
    float NearestCentre(int direction) const;
    void Snap();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::Ref<engine::RectTransform> _contentRect;
    engine::Ref<engine::RectTransform> _root;
    engine::Ref<engine::HorizontalLayout> _horizontalLayoutGroup;
    engine::Ref<engine::GameObject> _leftButton, _rightButton;
    std::vector<engine::Ref<TowerUpgradeSingleUI>> _upgradeCards;
    bool _shown = false;
    bool _canSnap = false;
    bool _wasSwipeVelocity = false;
    bool _wasDragging = false;
    bool _unlockDeferred = false;
    engine::SubscriptionId _boughtSubscription = 0, _coinsSubscription = 0;
    engine::Localization::SubscriptionId _languageSubscription = 0;
};

}  // namespace Korvane::InGame::UI
