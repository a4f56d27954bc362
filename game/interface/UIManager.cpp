#include "game/interface/UIManager.h"

namespace Korvane::InGame {

void UIManager::ShowMainMenuUI(bool offerBoost) { (void)offerBoost; Tell("ShowMainMenuUI"); Show(MainMenuUi); }
void UIManager::HideMainMenuUI() { Tell("HideMainMenuUI"); Hide(MainMenuUi); }
void UIManager::HideTowerUpgradeUI() { Tell("HideTowerUpgradeUI"); Hide(TowerUpgradeUi); }
void UIManager::ShowLevelProgressionUI() { Tell("ShowLevelProgressionUI"); Show(LevelProgressionUi); }
void UIManager::HideLevelProgressionUI() { Tell("HideLevelProgressionUI"); Hide(LevelProgressionUi); }
void UIManager::ShowMapProgressionUI() { Tell("ShowMapProgressionUI"); Show(MapProgressionUi); }
void UIManager::HideMapProgressionUI() { Tell("HideMapProgressionUI"); Hide(MapProgressionUi); }
float UIManager::GetCurrentMapProgressionValue() const { return MapProgressionValue ? MapProgressionValue() : 0.0f; }
void UIManager::ShowVictoryUI() { Tell("ShowVictoryUI"); Show(VictoryUi); }
void UIManager::ShowDefeatUI() { Tell("ShowDefeatUI"); Show(DefeatUi); }
void UIManager::ShowRestartButtonUI() { Tell("ShowRestartButtonUI"); Show(RestartButtonUi); }
void UIManager::HideRestartButtonUI(bool force) { Tell("HideRestartButtonUI"); Hide(RestartButtonUi, force); }
bool UIManager::IsRestartButtonShowed() const {
    UIPanel* p = RestartButtonUi.get();
    return p && p->IsShown();
}
void UIManager::ShowPauseButtonUI() { Tell("ShowPauseButtonUI"); Show(PauseButtonUi); }
void UIManager::HidePauseButtonUI() { Tell("HidePauseButtonUI"); Hide(PauseButtonUi); }
void UIManager::ShowSettingsButtonUI() { Tell("ShowSettingsButtonUI"); Show(SettingsButtonUi); }
void UIManager::HideSettingsButtonUI() { Tell("HideSettingsButtonUI"); Hide(SettingsButtonUi); }
void UIManager::ShowSettingsPanel() { Tell("ShowSettingsPanel"); Show(SettingsPanelUi); }
void UIManager::ShowPauseMenu() { Tell("ShowPauseMenu"); Show(PausePanelUi); }
void UIManager::ShowBonusLevelOfferUI() { Tell("ShowBonusLevelOfferUI"); Show(BonusLevelOfferUi); }
void UIManager::ShowBonusLevelProgressionUI() { Tell("ShowBonusLevelProgressionUI"); Show(BonusLevelProgressionUi); }
void UIManager::HideBonusLevelProgressionUI() { Tell("HideBonusLevelProgressionUI"); Hide(BonusLevelProgressionUi); }
void UIManager::ShowBonusRewardUI() { Tell("ShowBonusRewardUI"); Show(CoinBonusRewardUi); }
void UIManager::HideBonusRewardUI() { Tell("HideBonusRewardUI"); Hide(CoinBonusRewardUi); }
void UIManager::ShowBonusLevelVictoryUi() { Tell("ShowBonusLevelVictoryUi"); Show(BonusLevelVictoryUi); }
void UIManager::HideBonusLevelVictoryUi() { Tell("HideBonusLevelVictoryUi"); Hide(BonusLevelVictoryUi); }
void UIManager::ShowHelmetShop() { Tell("ShowHelmetShop"); Show(HelmetSkinsShopUi); }
void UIManager::HideHelmetShop() { Tell("HideHelmetShop"); Hide(HelmetSkinsShopUi); }
void UIManager::ShowFreezeOffer() { Tell("ShowFreezeOffer"); Show(FreezeOffer); }
void UIManager::HideFreezeOffer(bool force) { Tell("HideFreezeOffer"); Hide(FreezeOffer, force); }
void UIManager::ShowBoostOffer() { Tell("ShowBoostOffer"); Show(BoostButtonUi); }
void UIManager::HideBoostOffer(bool force) { Tell("HideBoostOffer"); Hide(BoostButtonUi, force); }

}  // namespace Korvane::InGame
