/*
 * Shows the gold gathered in a bonus level and pays it out once. ShowUI reads the reward from the
 * gameplay manager and keeps it in _reward; the claim button hands that amount to the PayOut
 * callback, and CloseAfterPayout then waits, hides the panel and tells the game manager to finish
 * the map. The amount is fixed when the panel opens, so later changes in the match do not alter
 * what is paid.
 */
#include "game/interface/BonusLevelVictoryUI.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/GameplayManager.h"
#include "game/device/SoundNames.h"
#include "game/flow/GameManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/TextFormat.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

BonusLevelVictoryUI* BonusLevelVictoryUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "BonusLevelVictoryUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 950});
    auto* screen = root->gameObject().AddComponent<BonusLevelVictoryUI>();
    RectOf(UiKit::Icon(card, "Chest", "Gift"))->Place({0.5f, 1.0f}, {0, 0}, {280, 280});
    RectOf(UiKit::Label(card, "Title", "title", "UI.Bonus.VictoryTitle"))->Place({0.5f, 1.0f}, {0, -250}, {840, 150});
    RectOf(UiKit::Label(card, "Gathered", "heading", "UI.Bonus.Gathered"))->Place({0.5f, 1.0f}, {0, -380}, {840, 100});
    screen->_rewardText = UiKit::Text(card, "Reward", "counter");
    RectOf(screen->_rewardText.get())->Place({0.5f, 0.5f}, {0, -20}, {840, 160});
    engine::Button* claim = UiKit::Button(card, "BonusClaimButton", "primary", "UI.Victory.Claim");
    RectOf(claim)->Place({0.5f, 0.0f}, {0, 170}, {600, 180});
    claim->OnClick.AddListener([screen] { screen->OnClaimReward(); });
    screen->_claimButton = claim;
    UiKit::View(root);
    root->gameObject().SetActive(false);
    return screen;
}

void BonusLevelVictoryUI::ShowUI() {
    _claimRewardClicked = false;
    const Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    // A missing manager or a negative reward both count as 0, so the text never shows a negative
    // amount.
    _reward = std::max(0, gameplay ? gameplay->GerReward() : 0);
    if (engine::Text* t = _rewardText.get())
        t->SetText(
            FormatText(engine::Services::Localization().GetText("UI.Victory.Reward"), {std::to_string(_reward)}));
    if (engine::Button* claim = _claimButton.get()) {
        claim->gameObject().SetActive(true);
        claim->Interactable = true;
        // OnClaimReward leaves the claim button transparent, so its alpha has to be restored; the
        // canvas group is added here if the button has none yet.
        auto* g = claim->GetComponent<engine::CanvasGroup>();
        (g ? g : claim->gameObject().AddComponent<engine::CanvasGroup>())->SetAlpha(1);
    }
    View().Show();
    _shown = true;
}

void BonusLevelVictoryUI::HideUI(bool force) {
    _shown = false;
    View().Hide(!force);
}

void BonusLevelVictoryUI::OnClaimReward() {
    if (_claimRewardClicked) return;
    // Set before anything is paid, so a second press in the two seconds before the panel closes
    // cannot pay again.
    _claimRewardClicked = true;
    if (engine::Button* claim = _claimButton.get()) {
        claim->Interactable = false;
        if (auto* g = claim->GetComponent<engine::CanvasGroup>()) g->SetAlpha(0);
    }
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Reward, 1.0f);
    // The coins fly from the middle of the reward text, in screen coordinates; without the text
    // the point stays at the default Vec2.
    engine::Vec2 from{};
    if (engine::Text* t = _rewardText.get()) from = RectOf(t)->ScreenRect().center();
    // PayOut is optional and is skipped for a reward of 0; the panel still closes and the map
    // still finishes in both cases.
    if (PayOut && _reward > 0) PayOut(_reward, from);
    StartRoutine(CloseAfterPayout());
}

// EndParticlesDelay gives the coins time to fly before the panel goes and the map ends.
engine::Routine BonusLevelVictoryUI::CloseAfterPayout() {
    co_await engine::WaitForSeconds{EndParticlesDelay};
    HideUI();
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->FinishMap(true, false);
}

}  // namespace Korvane::InGame::UI
