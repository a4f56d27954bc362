#include "game/interface/PauseButtonUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameplayManager.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/tutorial/TutorialManager.h"

namespace Korvane::InGame {

PauseButtonUI* PauseButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UI::UiKit::Button(parent, "PauseButton", "round", "", "Pause");
    auto* rect = RectOf(button);
    // Below the strength bar of the match.
    rect->Place({0.0f, 1.0f}, {120, -330}, {150, 150});
    auto* panel = button->gameObject().AddComponent<PauseButtonUI>();
    button->OnClick.AddListener([panel] { panel->OnPauseButton(); });
    UI::UiKit::View(rect);
    button->gameObject().SetActive(false);
    return panel;
}

void PauseButtonUI::OnPauseButton() {
    // No pause in the tutorial, outside a match, during a restart or while a boost or
    // freeze video is under way.
    auto* game = Managers::GameManager::Instance();
    const auto* gameplay = Managers::GameplayManager::Instance();
    if (!game || !gameplay || game->TutorialStarted() || !gameplay->GameInProgress() || gameplay->Restarting() ||
        gameplay->BoostStarted || gameplay->FreezeStarted)
        return;
    // Nor while an in-level hint is on screen.
    if (Managers::TutorialManager::Exists() && Managers::TutorialManager::Instance()->TutorialStarted()) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->HasPauseMenu()) ui->ShowPauseMenu();
    else game->ReturnToMainMenu();
}

}  // namespace Korvane::InGame
