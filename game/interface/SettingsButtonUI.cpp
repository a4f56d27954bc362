/*
 * Builds the main menu's settings button, hidden at first, and opens the settings panel through
 * UIManager when pressed. The press is checked against the game state each time, so the button
 * need not be hidden for the shop or a match to block it.
 */
#include "game/interface/SettingsButtonUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameplayManager.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

SettingsButtonUI* SettingsButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UI::UiKit::Button(parent, "SettingsButton", "round", "", "Gear");
    auto* rect = RectOf(button);
    rect->Place({0.0f, 1.0f}, {150, -150}, {170, 170});
    // The panel shares the button's object, so showing or hiding the view does the same to the
    // button.
    auto* panel = button->gameObject().AddComponent<SettingsButtonUI>();
    button->OnClick.AddListener([panel] { panel->OnSettingsButton(); });
    UI::UiKit::View(rect);
    button->gameObject().SetActive(false);
    return panel;
}

void SettingsButtonUI::OnSettingsButton() {
    // Not from the shop and not during a match.
    const auto* game = Managers::GameManager::Instance();
    const auto* gameplay = Managers::GameplayManager::Instance();
    // A manager that does not exist blocks nothing; only a reported open shop or running match
    // does.
    if ((game && game->ShopOpened()) || (gameplay && gameplay->GameInProgress())) return;
    if (auto* ui = UIManager::Instance()) ui->ShowSettingsPanel();
}

}  // namespace Korvane::InGame
