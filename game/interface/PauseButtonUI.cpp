#include "game/interface/PauseButtonUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

PauseButtonUI* PauseButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UI::UiKit::Button(parent, "PauseButton", "round", "", "Pause");
    auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    rect->Place({0.0f, 1.0f}, {150, -150}, {170, 170});
    auto* panel = button->gameObject().AddComponent<PauseButtonUI>();
    button->OnClick.AddListener([panel] { panel->OnPauseButton(); });
    UI::UiKit::View(rect);
    button->gameObject().SetActive(false);
    return panel;
}

void PauseButtonUI::OnPauseButton() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->HasPauseMenu()) ui->ShowPauseMenu();
    else if (auto* game = Managers::GameManager::Instance()) game->ReturnToMainMenu();
}

}  // namespace Korvane::InGame
