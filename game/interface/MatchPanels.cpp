/*
 * Builds the panels used during and after a match, play panels under Main and dialogs under
 * Dialogs, and registers most of them on the UIManager. It also extends screens built earlier: the
 * result screens get a story chart and the pause panel a win button. The UIManager instance and
 * the interface's Main and Dialogs are used unchecked and must exist beforehand, while a missing
 * victory, defeat or pause screen is skipped by the helpers.
 */
#include "game/interface/MatchPanels.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/MatchStory.h"
#include "game/screens/MainMenuUI.h"
#include "game/common/TransformExtension.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/BonusLevelCoinsRewardView.h"
#include "game/interface/BonusLevelOfferUI.h"
#include "game/interface/BonusLevelTimerView.h"
#include "game/interface/BonusLevelVictoryUI.h"
#include "game/interface/BoostButtonUI.h"
#include "game/interface/CoinsParticleSystem.h"
#include "game/interface/MatchStoryChart.h"
#include "game/interface/DisableUI.h"
#include "game/interface/FreezeButton.h"
#include "game/interface/DefeatUI.h"
#include "game/interface/GameInterface.h"
#include "game/interface/PausePanelUI.h"
#include "game/interface/RateController.h"
#include "game/interface/RestartButtonUI.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

namespace {

// Pays through the interface's flying coins, from a point on the screen.
std::function<void(int, engine::Vec2)> PayThrough(UI::CoinsParticleSystem* payout) {
    // The returned function keeps a checked reference rather than the raw pointer, so a screen
    // that pays after the payout object is gone does nothing.
    return [ref = engine::Ref<UI::CoinsParticleSystem>(payout)](int reward, engine::Vec2 from) {
        if (UI::CoinsParticleSystem* p = ref.get()) {
            p->SetStartScreenPoint(from);
            p->StartParticles(reward);
        }
    };
}

// The story chart on a result screen's card: the card grows by the chart's room, the reward
// line moves down under it.
void AddStoryChart(UIPanel* screen, float cardHeight, const char* lineBelow, float lineBelowY) {
    if (!screen) return;
    engine::Transform* cardTransform = Plumwick::Base::TransformExtension::FindDeepChild(&screen->transform(), "Card");
    auto* card = cardTransform ? cardTransform->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!card) return;
    // Only the height changes, so the card keeps its width. The move of the line below is
    // optional: the defeat screen passes null and just grows to 1300.
    card->SizeDelta.y = cardHeight;
    if (lineBelow)
        if (engine::Transform* t = Plumwick::Base::TransformExtension::FindDeepChild(cardTransform, lineBelow))
            if (auto* rect = t->gameObject().GetComponent<engine::RectTransform>())
                rect->AnchoredPosition.y = lineBelowY;
    UI::MatchStoryChart* chart = UI::MatchStoryChart::Create(card);
    // Create returns the chart on the inner plot, but it is the frame around it that needs
    // placing, hence the step to the parent. The plot stretches along with it: an 800 by 300 frame
    // less insets of 44 and 16 on both sides leaves 712 by 268 for the lines.
    chart->transform().parent()->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 1.0f}, {0, -450},
                                                                                           {800, 300}, {0.5f, 1.0f});
}

// The pause panel's developer row: win the match at once. Shown with the main menu's
// developer row (its secret corner switches both).
void AddWinGameButton(UIManager& ui) {
    // A missing pause panel, or one of another type, gives null here; then no button is made and
    // the visibility toggle stays as it was.
    auto* pause = dynamic_cast<UI::PausePanelUI*>(ui.PausePanelUi.get());
    engine::Transform* cardTransform =
        pause ? Plumwick::Base::TransformExtension::FindDeepChild(&pause->transform(), "Card") : nullptr;
    auto* card = cardTransform ? cardTransform->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!card) return;
    engine::Button* win = UI::UiKit::Button(card, "WinGame", "secondary", "UI.Cheats.WinGame", "Trophy");
    win->gameObject().GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0, 515}, {560, 120});
    win->OnClick.AddListener([ref = engine::Ref<UI::PausePanelUI>(pause)] {
        // Both the panel and the gameplay manager are looked up at the click, and the panel is
        // left before the win is triggered.
        if (UI::PausePanelUI* p = ref.get()) p->ExitView();
        if (auto* gameplay = Managers::GameplayManager::Instance()) gameplay->WinGame();
    });
    win->gameObject().SetActive(false);
    // The toggle already installed is wrapped, not replaced. It runs first, so the main menu's
    // state is read after the earlier handlers had their turn. Assigning a new function later
    // without calling this one would cut the win button off.
    auto previous = ui.CheatsVisibilityToggle;
    ui.CheatsVisibilityToggle = [previous, button = engine::Ref<engine::Button>(win), menu = ui.MainMenuUi] {
        if (previous) previous();
        auto* m = dynamic_cast<UI::MainMenuUI*>(menu.get());
        // The button copies the menu's state instead of flipping its own, so the two cannot drift
        // apart. Without a main menu it stays hidden.
        if (engine::Button* b = button.get()) b->gameObject().SetActive(m && m->CheatsVisible());
    };
}

}  // namespace

void BuildMatchPanels(engine::Scene& scene, GameInterface& gi) {
    // The story of each match, read by the result screens' charts.
    scene.CreateObject("MatchStory")->AddComponent<MatchStory>();
    UIManager* ui = UIManager::Instance();
    engine::RectTransform* main = gi.Main->rectTransform();
    ui->RestartButtonUi = RestartButtonUI::Create(main);
    // The victory and defeat screens are changed in place here, so they have to be registered on
    // the manager before this call.
    if (auto* defeat = dynamic_cast<DefeatUI*>(ui->DefeatUi.get())) defeat->PayOut = PayThrough(gi.Payout);
    AddStoryChart(ui->VictoryUi.get(), 1400, "Reward", -160);
    AddStoryChart(ui->DefeatUi.get(), 1300, nullptr, 0);

    engine::RectTransform* dialogs = gi.Dialogs->rectTransform();
    ui->BonusLevelProgressionUi = UI::BonusLevelTimerView::Create(main);
    ui->CoinBonusRewardUi = UI::BonusLevelCoinsRewardView::Create(main);
    ui->BonusLevelOfferUi = UI::BonusLevelOfferUI::Create(dialogs);
    auto* bonusVictory = UI::BonusLevelVictoryUI::Create(dialogs);
    bonusVictory->PayOut = PayThrough(gi.Payout);
    ui->BonusLevelVictoryUi = bonusVictory;

    ui->BoostButtonUi = UI::BoostButtonUI::Create(main);
    ui->FreezeOffer = UI::FreezeButton::Create(main);
    ui->RateController = UI::RateController::Create(dialogs);
    AddWinGameButton(*ui);

    engine::GameObject& mainObject = gi.Main->gameObject();
    auto* mainGroup = mainObject.GetComponent<engine::CanvasGroup>();
    // A canvas group already on Main is reused, so whatever else fades or blocks Main works on the
    // same group.
    UI::DisableUI::Create(dialogs, mainGroup ? mainGroup : mainObject.AddComponent<engine::CanvasGroup>());
}

}  // namespace Korvane::InGame
