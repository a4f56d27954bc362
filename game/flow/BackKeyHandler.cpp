#include "game/flow/BackKeyHandler.h"

#include "engine/render/Input.h"
#include "game/battle/GameplayManager.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/tutorial/TutorialManager.h"

namespace Korvane::Managers {

void BackKeyHandler::Update() {
    if (engine::Input::Instance().backPressed()) OnBack();
}

void BackKeyHandler::OnBack() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (game->IsSettingsOpened) {
        // Back out of the settings or the pause first.
        if (InGame::UIManager* ui = InGame::UIManager::Instance()) ui->CloseSettingsAndPause();
        return;
    }
    if (game->ShopOpened()) {
        game->ExitShop();
        return;
    }
    const GameplayManager* gameplay = GameplayManager::Instance();
    const bool inLevel = !game->InMainMenu() && gameplay && gameplay->CurrentMap() != nullptr;
    if (inLevel && !game->TutorialStarted()) {
        // An in-level hint on screen keeps the pause menu shut.
        if (TutorialManager::Exists() && TutorialManager::Instance()->TutorialStarted()) return;
        // Once the match is decided its result screen has the say.
        if (!gameplay->GameInProgress()) return;
        InGame::UIManager* ui = InGame::UIManager::Instance();
        if (ui && ui->HasPauseMenu()) ui->ShowPauseMenu();
        else game->ReturnToMainMenu();
        return;
    }
    if (Quit) Quit();
}

}  // namespace Korvane::Managers
