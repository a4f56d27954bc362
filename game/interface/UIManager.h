#pragma once
// One operation per panel change; each forwards to its panel when that panel is attached
// (in a headless match none is, and the operations do nothing). The manager takes no
// decision of its own: the game flow, the match driver and the tutorial say what to show.
// Every call is also reported to the optional observer, which tests use to see what would show.
//
// Slots without a panel yet (the result screens' later offers, the shop, the settings and
// pause panels, the tutorial overlay) stay empty until their screen is attached; their
// operations then do nothing, so the flow never waits on a panel that is not there.
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "game/common/Singleton.h"
#include "game/interface/UIPanel.h"

namespace Korvane::InGame {

class Map;

class UIManager : public Plumwick::Base::Singleton<UIManager> {
public:
    // Panels, attached by the interface when it is built.
    engine::Ref<UIPanel> FadeView, CoinsView, MainMenuUi, LevelProgressionUi, VictoryUi, DefeatUi, TowerUpgradeUi,
        SettingsPanelUi, RateController, MapProgressionUi, RestartButtonUi, TowerUpgradeCamerasUi, SettingsButtonUi,
        PauseButtonUi, PausePanelUi, CoinBonusRewardUi, BonusLevelProgressionUi, BonusLevelVictoryUi, BonusLevelOfferUi,
        HelmetSkinsShopUi, HelmetShopOpenButtonUi, FreezeOffer, BoostButtonUi, SpeedButtonUi;
    engine::Ref<TutorialPanel> TutorialUi;

    std::function<void(std::string_view operation)> Observer;

    void ShowMainMenuUI(bool offerBoost);
    void HideMainMenuUI();
    void ShowTowerUpgradeUI(bool deferredUnlock);
    void HideTowerUpgradeUI();
    void ShowLevelProgressionUI();
    void HideLevelProgressionUI();
    void ShowMapProgressionUI();
    void HideMapProgressionUI();
    float GetCurrentMapProgressionValue() const;
    void ShowVictoryUI();
    void ShowDefeatUI();
    void ShowRestartButtonUI();
    void HideRestartButtonUI(bool force);
    bool IsRestartButtonShowed() const;
    // The speed button comes and goes with the pause button.
    void ShowPauseButtonUI();
    void HidePauseButtonUI();
    void ShowSettingsButtonUI();
    void HideSettingsButtonUI();
    void ShowSettingsPanel();
    void ShowPauseMenu();
    // Closes the settings or pause panel, whichever is open (the back key).
    void CloseSettingsAndPause();
    bool HasPauseMenu() const { return PausePanelUi.get() != nullptr; }
    void TryShowRateWindow();
    void ShowBonusLevelOfferUI();
    void ShowBonusLevelProgressionUI();
    void HideBonusLevelProgressionUI();
    void ShowBonusRewardUI();
    void HideBonusRewardUI();
    void ShowBonusLevelVictoryUi();
    void HideBonusLevelVictoryUi();
    void ShowHelmetShop();
    void HideHelmetShop();
    bool HasHelmetShop() const { return HelmetSkinsShopUi.get() != nullptr; }
    void ShowHelmetShopOpenButton();
    void HideHelmetShopOpenButton(bool instant);
    void ShowFreezeOffer();
    void HideFreezeOffer(bool force);
    void ShowBoostOffer();
    void HideBoostOffer(bool force);
    void ShowCoinsView();
    void HideFadeView();
    void ChangeCheatsVisibility();

    // The tutorial overlay.
    void ShowTutorialUI(Map* currentMap);
    void HideTutorialUI();
    void ShowStage1Tutorial(TutorialPanel::Callback onComplete);
    void HideStage1Tutorial();
    void ShowStage2Tutorial(TutorialPanel::Callback onComplete);
    void HideStage2Tutorial();
    void ShowTurretTutorial(TutorialPanel::Callback onComplete);
    void HideTurretTutorial(TutorialPanel::Callback onComplete);
    void ShowBonusLevelTutorial(TutorialPanel::Callback onComplete);
    void HideBonusLevelTutorial(TutorialPanel::Callback onComplete);
    void ShowBonusLevelTutorialStage2();

    // The value the map progression panel reports; set by that panel when it exists.
    std::function<float()> MapProgressionValue;
    // The coins the counter shows right now (as drawn); set by the counter when it exists.
    std::function<int()> CoinsShownValue;
    int CoinsShown() const { return CoinsShownValue ? CoinsShownValue() : 0; }
    // The main menu's developer row (shown and hidden by its secret gesture).
    std::function<void()> CheatsVisibilityToggle;

private:
    void Tell(std::string_view op) const {
        if (Observer) Observer(op);
    }
    static void Show(const engine::Ref<UIPanel>& p) {
        if (UIPanel* panel = p.get()) panel->ShowUI();
    }
    static void Hide(const engine::Ref<UIPanel>& p, bool force = false) {
        if (UIPanel* panel = p.get()) panel->HideUI(force);
    }
};

}  // namespace Korvane::InGame
