/*
 * Turns each request into a call on the panel in the matching slot, checking the slot every time
 * because a Ref can be empty. Most operations first tell the observer and then act, so the name is
 * reported even when no panel is attached. The manager keeps no record of what is open:
 * IsRestartButtonShowed and CloseSettingsAndPause ask the panels themselves. A few operations move
 * two slots together, and several tutorial operations hand a completion callback on to the
 * overlay.
 */
#include "game/interface/UIManager.h"

namespace Korvane::InGame {

void UIManager::ShowMainMenuUI(bool offerBoost) {
    Tell("ShowMainMenuUI");
    if (UIPanel* p = MainMenuUi.get()) p->ShowWith(offerBoost);
    // The upgrade cameras appear with the menu, but HideMainMenuUI leaves them up;
    // HideTowerUpgradeUI is what takes them down. They therefore stay through a move from the menu
    // to the upgrade panel.
    Show(TowerUpgradeCamerasUi);
}
void UIManager::HideMainMenuUI() {
    Tell("HideMainMenuUI");
    Hide(MainMenuUi);
}
void UIManager::ShowTowerUpgradeUI(bool deferredUnlock) {
    Tell("ShowTowerUpgradeUI");
    if (UIPanel* p = TowerUpgradeUi.get()) p->ShowWith(deferredUnlock);
}
void UIManager::HideTowerUpgradeUI() {
    Tell("HideTowerUpgradeUI");
    Hide(TowerUpgradeCamerasUi);
    Hide(TowerUpgradeUi);
}
void UIManager::ShowLevelProgressionUI() {
    Tell("ShowLevelProgressionUI");
    Show(LevelProgressionUi);
}
void UIManager::HideLevelProgressionUI() {
    Tell("HideLevelProgressionUI");
    Hide(LevelProgressionUi);
}
void UIManager::ShowMapProgressionUI() {
    Tell("ShowMapProgressionUI");
    Show(MapProgressionUi);
}
void UIManager::HideMapProgressionUI() {
    Tell("HideMapProgressionUI");
    Hide(MapProgressionUi);
}
// The value comes through a function set from outside; until one is set the answer is 0, since
// calling an empty std::function throws.
float UIManager::GetCurrentMapProgressionValue() const { return MapProgressionValue ? MapProgressionValue() : 0.0f; }
void UIManager::ShowVictoryUI() {
    Tell("ShowVictoryUI");
    Show(VictoryUi);
}
void UIManager::ShowDefeatUI() {
    Tell("ShowDefeatUI");
    Show(DefeatUi);
}
void UIManager::ShowRestartButtonUI() {
    Tell("ShowRestartButtonUI");
    Show(RestartButtonUi);
}
// The caller's force reaches HideUI unchanged, while the hides without such a parameter pass
// false.
void UIManager::HideRestartButtonUI(bool force) {
    Tell("HideRestartButtonUI");
    Hide(RestartButtonUi, force);
}
bool UIManager::IsRestartButtonShowed() const {
    UIPanel* p = RestartButtonUi.get();
    return p && p->IsShown();
}
void UIManager::ShowPauseButtonUI() {
    Tell("ShowPauseButtonUI");
    Show(PauseButtonUi);
    // SpeedButtonUI resets the match to normal speed in both ShowUI and HideUI, so showing or
    // hiding the pause button in mid-match also ends double speed.
    Show(SpeedButtonUi);
}
void UIManager::HidePauseButtonUI() {
    Tell("HidePauseButtonUI");
    Hide(PauseButtonUi);
    Hide(SpeedButtonUi);
}
void UIManager::ShowSettingsButtonUI() {
    Tell("ShowSettingsButtonUI");
    Show(SettingsButtonUi);
}
void UIManager::HideSettingsButtonUI() {
    Tell("HideSettingsButtonUI");
    Hide(SettingsButtonUi);
}
void UIManager::ShowSettingsPanel() {
    Tell("ShowSettingsPanel");
    Show(SettingsPanelUi);
}
void UIManager::ShowPauseMenu() {
    Tell("ShowPauseMenu");
    Show(PausePanelUi);
}
void UIManager::CloseSettingsAndPause() {
    Tell("CloseSettingsAndPause");
    // The loop takes addresses, so it reads the slots themselves without copying the Refs. Panels
    // that are not shown are skipped, and if both are open, both close.
    for (const auto* slot : {&SettingsPanelUi, &PausePanelUi})
        if (UIPanel* p = slot->get(); p && p->IsShown()) p->HideUI(false);
}
void UIManager::TryShowRateWindow() {
    Tell("TryShowRateWindow");
    if (UIPanel* p = RateController.get()) p->TryShowUI();
}
void UIManager::ShowBonusLevelOfferUI() {
    Tell("ShowBonusLevelOfferUI");
    Show(BonusLevelOfferUi);
}
void UIManager::ShowBonusLevelProgressionUI() {
    Tell("ShowBonusLevelProgressionUI");
    Show(BonusLevelProgressionUi);
}
void UIManager::HideBonusLevelProgressionUI() {
    Tell("HideBonusLevelProgressionUI");
    Hide(BonusLevelProgressionUi);
}
void UIManager::ShowBonusRewardUI() {
    Tell("ShowBonusRewardUI");
    Show(CoinBonusRewardUi);
}
void UIManager::HideBonusRewardUI() {
    Tell("HideBonusRewardUI");
    Hide(CoinBonusRewardUi);
}
void UIManager::ShowBonusLevelVictoryUi() {
    Tell("ShowBonusLevelVictoryUi");
    Show(BonusLevelVictoryUi);
}
void UIManager::HideBonusLevelVictoryUi() {
    Tell("HideBonusLevelVictoryUi");
    Hide(BonusLevelVictoryUi);
}
void UIManager::ShowHelmetShop() {
    Tell("ShowHelmetShop");
    Show(HelmetSkinsShopUi);
}
void UIManager::HideHelmetShop() {
    Tell("HideHelmetShop");
    Hide(HelmetSkinsShopUi);
}
void UIManager::ShowHelmetShopOpenButton() {
    Tell("ShowHelmetShopOpenButton");
    Show(HelmetShopOpenButtonUi);
}
void UIManager::HideHelmetShopOpenButton(bool instant) {
    Tell("HideHelmetShopOpenButton");
    Hide(HelmetShopOpenButtonUi, instant);
}
void UIManager::ShowFreezeOffer() {
    Tell("ShowFreezeOffer");
    // With TimedOfferButton's own ShowOffer behind this slot, showing the offer again while it is
    // up restarts its countdown at the full OfferTime.
    Show(FreezeOffer);
}
void UIManager::HideFreezeOffer(bool force) {
    Tell("HideFreezeOffer");
    Hide(FreezeOffer, force);
}
void UIManager::ShowBoostOffer() {
    Tell("ShowBoostOffer");
    Show(BoostButtonUi);
}
void UIManager::HideBoostOffer(bool force) {
    Tell("HideBoostOffer");
    Hide(BoostButtonUi, force);
}
void UIManager::ShowCoinsView() {
    Tell("ShowCoinsView");
    Show(CoinsView);
}
void UIManager::HideFadeView() {
    Tell("HideFadeView");
    Hide(FadeView);
}
void UIManager::ChangeCheatsVisibility() {
    Tell("ChangeCheatsVisibility");
    if (CheatsVisibilityToggle) CheatsVisibilityToggle();
}

void UIManager::ShowTutorialUI(Map* currentMap) {
    Tell("ShowTutorialUI");
    if (TutorialPanel* p = TutorialUi.get()) p->Show(currentMap);
}
void UIManager::HideTutorialUI() {
    Tell("HideTutorialUI");
    if (TutorialPanel* p = TutorialUi.get()) p->HideUI();
}
// From here on the stage operations skip Tell, so the observer hears of the overlay only through
// ShowTutorialUI and HideTutorialUI. With no overlay attached, onComplete is destroyed without
// being called, so a caller cannot count on it to move on.
void UIManager::ShowStage1Tutorial(TutorialPanel::Callback onComplete) {
    if (TutorialPanel* p = TutorialUi.get()) p->ShowStage1(std::move(onComplete));
}
void UIManager::HideStage1Tutorial() {
    if (TutorialPanel* p = TutorialUi.get()) p->HideStage1();
}
void UIManager::ShowStage2Tutorial(TutorialPanel::Callback onComplete) {
    if (TutorialPanel* p = TutorialUi.get()) p->ShowStage2(std::move(onComplete));
}
void UIManager::HideStage2Tutorial() {
    if (TutorialPanel* p = TutorialUi.get()) p->HideStage2();
}
void UIManager::ShowTurretTutorial(TutorialPanel::Callback onComplete) {
    if (TutorialPanel* p = TutorialUi.get()) p->ShowTurretTutorial(std::move(onComplete));
}
// Unlike the hides of stages 1 and 2, this one takes a callback too, which goes to the panel.
void UIManager::HideTurretTutorial(TutorialPanel::Callback onComplete) {
    if (TutorialPanel* p = TutorialUi.get()) p->HideTurretTutorial(std::move(onComplete));
}
void UIManager::ShowBonusLevelTutorial(TutorialPanel::Callback onComplete) {
    if (TutorialPanel* p = TutorialUi.get()) p->ShowBonusLevelTutorial(std::move(onComplete));
}
void UIManager::HideBonusLevelTutorial(TutorialPanel::Callback onComplete) {
    if (TutorialPanel* p = TutorialUi.get()) p->HideBonusLevelTutorial(std::move(onComplete));
}
// The second stage takes no callback and has no hide of its own; HideBonusLevelTutorial is the one
// hide for the bonus tutorial.
void UIManager::ShowBonusLevelTutorialStage2() {
    if (TutorialPanel* p = TutorialUi.get()) p->ShowBonusLevelTutorialSecondStage();
}

}  // namespace Korvane::InGame
