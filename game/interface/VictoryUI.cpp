#include "game/interface/VictoryUI.h"

#include <string>

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/GameplayManager.h"
#include "game/device/SoundNames.h"
#include "game/flow/GameManager.h"
#include "game/interface/TextFormat.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame::UI {

using Managers::GameManager;
using Managers::GameplayManager;

VictoryUI* VictoryUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "VictoryUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 1000});
    auto* screen = root->gameObject().AddComponent<VictoryUI>();

    RectOf(UiKit::Icon(card, "Trophy", "Trophy"))->Place({0.5f, 1.0f}, {0, 0}, {300, 300});
    RectOf(UiKit::Label(card, "Title", "title", "UI.Victory.Title"))->Place({0.5f, 1.0f}, {0, -250}, {840, 150});
    screen->_levelName = UiKit::Text(card, "LevelName", "heading");
    RectOf(screen->_levelName.get())->Place({0.5f, 1.0f}, {0, -380}, {840, 100});
    screen->_rewardText = UiKit::Text(card, "Reward", "counter");
    RectOf(screen->_rewardText.get())->Place({0.5f, 0.5f}, {0, -40}, {840, 160});

    engine::Button* claim = UiKit::Button(card, "ClaimButton", "primary", "UI.Victory.Claim");
    RectOf(claim)->Place({0.5f, 0.0f}, {0, 170}, {600, 180});
    claim->OnClick.AddListener([screen] { screen->OnClaimRewardUI(); });
    screen->_claimButton = RectOf(claim);

    UiKit::View(root);
    root->gameObject().SetActive(false);
    return screen;
}

void VictoryUI::ShowUI() {
    _claimRewardClicked = false;
    const GameManager* game = GameManager::Instance();
    const bool tutorial = game && game->TutorialStarted();
    const GameplayManager* gameplay = GameplayManager::Instance();
    _reward = gameplay ? gameplay->GerReward() : 0;
    auto& texts = engine::Services::Localization();
    if (engine::Text* t = _levelName.get()) {
        // The profile has already moved on to the next level.
        const int played = Data::PlayerData::Instance().LevelNumber - 1;
        t->SetText(tutorial ? texts.GetText("UI.Victory.Tutorial")
                            : FormatText(texts.GetText("UI.Victory.Level"), {std::to_string(played)}));
    }
    if (engine::Text* t = _rewardText.get()) t->SetText(FormatText(texts.GetText("UI.Victory.Reward"), {std::to_string(_reward)}));
    View().Show();
}

void VictoryUI::HideUI(bool force) { View().Hide(!force); }

void VictoryUI::OnClaimRewardUI() {
    if (_claimRewardClicked) return;  // a second press pays nothing more
    _claimRewardClicked = true;
    StartRoutine(ClaimAndClose());
}

engine::Routine VictoryUI::ClaimAndClose() {
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::Reward, 1.0f);
    engine::Vec2 from{};
    if (engine::Text* t = _rewardText.get()) from = RectOf(t)->ScreenRect().center();
    if (PayOut) PayOut(_reward, from);
    co_await engine::WaitForSeconds{EndParticlesDelay};
    HideUI();
    if (GameManager* game = GameManager::Instance()) game->FinishMap(true, false);
}

}  // namespace Korvane::InGame::UI
