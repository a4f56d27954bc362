#include "game/interface/SpeedButtonUI.h"

#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/GameplayManager.h"
#include "game/interface/ButtonLook.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"

namespace Korvane::InGame {

namespace {

// A match is on and may change speed: not over, not restarting.
bool MatchPlaying() {
    const auto* gameplay = Managers::GameplayManager::Exists() ? Managers::GameplayManager::Instance() : nullptr;
    return gameplay && gameplay->GameInProgress() && !gameplay->Restarting();
}

}  // namespace

SpeedButtonUI* SpeedButtonUI::Create(engine::RectTransform* parent) {
    engine::Button* button = UI::UiKit::TextButton(parent, "SpeedButton", "round", " ");
    auto* rect = RectOf(button);
    // Right of the pause button, on the same row under the strength bar.
    rect->Place({0.0f, 1.0f}, {290, -330}, {150, 150});
    auto* panel = button->gameObject().AddComponent<SpeedButtonUI>();
    if (const auto* look = button->GetComponent<UI::ButtonLook>()) panel->_caption = look->Caption.get();
    button->OnClick.AddListener([panel] { panel->OnSpeedButton(); });
    UI::UiKit::View(rect);
    button->gameObject().SetActive(false);
    return panel;
}

int SpeedButtonUI::Steps() const { return scene().time().stepsPerFrame; }

void SpeedButtonUI::SetSteps(int steps) {
    scene().mutableTime().stepsPerFrame = steps;
    RefreshCaption();
}

void SpeedButtonUI::RefreshCaption() {
    if (engine::Text* caption = _caption.get())
        caption->SetText(
            engine::Services::Localization().GetText(Steps() == FastSteps ? "UI.Speed.Fast" : "UI.Speed.Normal"));
}

void SpeedButtonUI::OnSpeedButton() {
    if (!MatchPlaying()) return;
    SetSteps(Steps() == FastSteps ? NormalSteps : FastSteps);
}

void SpeedButtonUI::ShowUI() {
    // Every match starts at normal speed.
    SetSteps(NormalSteps);
    View().Show();
}

void SpeedButtonUI::HideUI(bool force) {
    SetSteps(NormalSteps);
    View().Hide(!force);
}

void SpeedButtonUI::OnEnable() {
    RefreshCaption();
    _language = engine::Services::Localization().SubscribeLanguageChanged([this] { RefreshCaption(); });
}

void SpeedButtonUI::OnDisable() {
    engine::Services::Localization().UnsubscribeLanguageChanged(_language);
    _language = 0;
    SetSteps(NormalSteps);
}

void SpeedButtonUI::Update() {
    // The match is won, lost or left: the rest (result screens, the menu) plays at normal speed.
    if (Steps() != NormalSteps && !MatchPlaying()) SetSteps(NormalSteps);
}

}  // namespace Korvane::InGame
