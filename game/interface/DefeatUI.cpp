#include "game/interface/DefeatUI.h"

#include <string>

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameManager.h"
#include "game/interface/TextFormat.h"
#include "game/interface/RectOf.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"

namespace Korvane::InGame {

using UI::UiKit;

DefeatUI* DefeatUI::Create(engine::RectTransform* parent) {
    engine::RectTransform* root = UiKit::Group(parent, "DefeatUI");
    root->Stretch();
    UiKit::Panel(root, "Backdrop", "backdrop")->Stretch();
    engine::RectTransform* card = UiKit::Panel(root, "Card", "dialog");
    card->Place({0.5f, 0.5f}, {0, 0}, {900, 900});
    auto* screen = root->gameObject().AddComponent<DefeatUI>();
    RectOf(UiKit::Icon(card, "LostCastle", "Tower.Barracks"))->Place({0.5f, 1.0f}, {0, 0}, {260, 260});
    RectOf(UiKit::Label(card, "Title", "title", "UI.Defeat.Title"))->Place({0.5f, 1.0f}, {0, -250}, {840, 150});
    screen->_levelName = UiKit::Text(card, "LevelName", "heading");
    RectOf(screen->_levelName.get())->Place({0.5f, 1.0f}, {0, -380}, {840, 100});
    engine::Button* back = UiKit::Button(card, "ContinueButton", "secondary", "UI.Defeat.Continue", "Home");
    RectOf(back)->Place({0.5f, 0.0f}, {0, 170}, {600, 180});
    back->OnClick.AddListener([screen] { screen->OnBackToMainMenu(); });
    UiKit::View(root);
    root->gameObject().SetActive(false);
    return screen;
}

void DefeatUI::ShowUI() {
    _backButtonClicked = false;
    if (engine::Text* t = _levelName.get())
        t->SetText(FormatText(engine::Services::Localization().GetText("UI.Victory.Level"),
                              {std::to_string(Data::PlayerData::Instance().LevelNumber)}));
    View().Show();
}

void DefeatUI::HideUI(bool force) { View().Hide(!force); }

void DefeatUI::OnBackToMainMenu() {
    if (_backButtonClicked) return;
    _backButtonClicked = true;
    HideUI();
    if (Managers::GameManager* game = Managers::GameManager::Instance()) game->FinishMap(false, false);
}

}  // namespace Korvane::InGame
