#pragma once
// One operation per panel change; each forwards to its panel when that panel is attached
// (in a headless run none is, and the operations do nothing). Every call is also reported
// to the optional observer, which tests and the simulator use to see what would show.
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "game/common/Singleton.h"
#include "game/interface/UIPanel.h"

namespace Korvane::InGame {

class UIManager : public Plumwick::Base::Singleton<UIManager> {
public:
    // Panels, attached by the interface when it is built.
    engine::Ref<UIPanel> MainMenuUi, LevelProgressionUi, VictoryUi, DefeatUi, TowerUpgradeUi, MapProgressionUi,
        RestartButtonUi, PauseButtonUi, SettingsButtonUi, SettingsPanelUi, PausePanelUi, CoinBonusRewardUi,
        BonusLevelProgressionUi, BonusLevelVictoryUi, BonusLevelOfferUi, HelmetSkinsShopUi, FreezeOffer, BoostButtonUi;

    std::function<void(std::string_view operation)> Observer;

    void ShowMainMenuUI(bool offerBoost);
    void HideMainMenuUI();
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
    void ShowPauseButtonUI();
    void HidePauseButtonUI();
    void ShowSettingsButtonUI();
    void HideSettingsButtonUI();
    void ShowSettingsPanel();
    void ShowPauseMenu();
    void ShowBonusLevelOfferUI();
    void ShowBonusLevelProgressionUI();
    void HideBonusLevelProgressionUI();
    void ShowBonusRewardUI();
    void HideBonusRewardUI();
    void ShowBonusLevelVictoryUi();
    void HideBonusLevelVictoryUi();
    void ShowHelmetShop();
    void HideHelmetShop();
    void ShowFreezeOffer();
    void HideFreezeOffer(bool force);
    void ShowBoostOffer();
    void HideBoostOffer(bool force);

    // The value the map progression panel reports; set by that panel when it exists.
    std::function<float()> MapProgressionValue;
    // The coins the counter shows right now (as drawn); set by the counter when it exists.
    std::function<int()> CoinsShownValue;
    int CoinsShown() const { return CoinsShownValue ? CoinsShownValue() : 0; }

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
