/*
 * Builds the settings dialog and holds the game flow in Pause while it is open. ShowView and
 * ExitView are a pair: one sets the Pause state and IsSettingsOpened, the other undoes them, and
 * the close button uses the second. The switches live in SettingsToggles, which this panel
 * refreshes on enabling, on showing and on each language change.
 */
#include "game/interface/SettingsPanel.h"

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

SettingsPanel* SettingsPanel::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "SettingsPanel");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 1710});
    auto* panel = root->gameObject().AddComponent<SettingsPanel>();
    panel->_body = card;
    RectOf(UiKit::Label(card, "Title", "heading", "UI.Settings.Title"))->Place({0.5f, 1.0f}, {0, -110}, {800, 120});
    // True builds all five rows, at offsets 290, 500, 710, 920 and 1130 from the top. The card's
    // height of 1710 leaves room below them for the two buttons placed from the bottom edge, so a
    // further row needs a taller card.
    panel->_toggles.Build(card, 290, true);
    engine::Button* privacy = UiKit::Button(card, "PrivacyButton", "ghost", "UI.Consent.Privacy");
    RectOf(privacy)->Place({0.5f, 0.0f}, {0, 330}, {600, 100});
    privacy->OnClick.AddListener([panel] { panel->ShowPrivacyPolicy(); });
    engine::Button* close = UiKit::Button(card, "SettingsCloseButton", "primary", "UI.Settings.Done", "Check");
    RectOf(close)->Place({0.5f, 0.0f}, {0, 150}, {600, 170});
    close->OnClick.AddListener([panel] { panel->ExitView(); });
    UiKit::View(root);
    root->gameObject().SetActive(false);
    return panel;
}

void SettingsPanel::OnEnable() {
    _toggles.Localize();
    _language = engine::Services::Localization().SubscribeLanguageChanged([this] { _toggles.Localize(); });
}

void SettingsPanel::OnDisable() {
    engine::Services::Localization().UnsubscribeLanguageChanged(_language);
    // Zero marks that no subscription is held, matching the field's initial value.
    _language = 0;
}

void SettingsPanel::ShowView() {
    if (GameManager* game = GameManager::Instance()) {
        game->IsSettingsOpened = true;
        game->SetFlowState(GameFlowState::Pause);
    }
    View().Show();
    // Reads the switches again, since their saved values can change while this panel is closed,
    // for example from the pause panel.
    _toggles.Localize();
}

void SettingsPanel::ExitView() {
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->IsSettingsOpened = false;
    }
    View().Hide();
}

// Forcing skips ExitView, so the caller keeps charge of the flow state and IsSettingsOpened.
void SettingsPanel::HideUI(bool force) {
    if (force) View().Hide(false);
    else ExitView();
}

void SettingsPanel::ShowPrivacyPolicy() {
    // Without a configured address the press does nothing.
    if (!PrivacyPolicyUrl.empty()) engine::Services::Platform().OpenUrl(PrivacyPolicyUrl);
}

}  // namespace Korvane::InGame::UI
