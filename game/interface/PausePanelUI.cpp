/*
 * Builds the match's pause dialog and ties its visibility to the game flow. ShowView raises
 * IsSettingsOpened and sets the Pause state before the panel appears, and ExitView reverses both
 * before it hides. Resuming, leaving for the menu and an unforced hide go through ExitView. While
 * enabled, the panel rewrites its switch captions on each language change.
 */
#include "game/interface/PausePanelUI.h"

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame::UI {

using Managers::GameFlowState;
using Managers::GameManager;

PausePanelUI* PausePanelUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "PausePanelUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 1200});
    auto* panel = root->gameObject().AddComponent<PausePanelUI>();
    RectOf(UiKit::Label(card, "Title", "heading", "UI.Pause.Title"))->Place({0.5f, 1.0f}, {0, -110}, {800, 120});
    // False leaves out the music, analytics and palette rows, so only sound (offset 290) and
    // vibration (offset 500) are built.
    panel->_toggles.Build(card, 290, false);
    engine::Button* menu = UiKit::Button(card, "MainMenuButton", "danger", "UI.Pause.MainMenu", "Home");
    RectOf(menu)->Place({0.5f, 0.0f}, {0, 340}, {600, 170});
    menu->OnClick.AddListener([panel] { panel->GoToMainMenu(); });
    engine::Button* resume = UiKit::Button(card, "ResumeButton", "primary", "UI.Pause.Resume", "Play");
    RectOf(resume)->Place({0.5f, 0.0f}, {0, 140}, {600, 170});
    resume->OnClick.AddListener([panel] { panel->ExitView(); });
    UiKit::View(root);
    root->gameObject().SetActive(false);
    return panel;
}

void PausePanelUI::OnEnable() {
    _toggles.Localize();
    _language = engine::Services::Localization().SubscribeLanguageChanged([this] { _toggles.Localize(); });
}

void PausePanelUI::OnDisable() {
    // The subscribed callback holds a raw this, so it must not outlive the enabled period.
    engine::Services::Localization().UnsubscribeLanguageChanged(_language);
    _language = 0;
}

void PausePanelUI::ShowView() {
    if (GameManager* game = GameManager::Instance()) {
        game->IsSettingsOpened = true;
        game->SetFlowState(GameFlowState::Pause);
    }
    View().Show();
    _toggles.Localize();
}

void PausePanelUI::ExitView() {
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->IsSettingsOpened = false;
    }
    View().Hide();
}

// A forced hide leaves the flow state and IsSettingsOpened as they are; only the unforced one
// restores them.
void PausePanelUI::HideUI(bool force) {
    if (force) View().Hide(false);
    else ExitView();
}

void PausePanelUI::GoToMainMenu() {
    // Ends the pause first, so ReturnToMainMenu starts from the Update state with the settings
    // flag cleared.
    ExitView();
    if (GameManager* game = GameManager::Instance()) game->ReturnToMainMenu();
}

}  // namespace Korvane::InGame::UI
