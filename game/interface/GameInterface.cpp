/*
 * Puts the interface together in one pass: four canvases are stacked by number, panels are created
 * on them, and each is stored in the interface manager, in the returned struct or in both.
 * Callbacks then tie panels together where one has to set off another, as when a victory pays out
 * flying coins. The order matters where a step uses something an earlier one made, and the last
 * four builders receive the struct as far as it is filled by then.
 */
#include "game/interface/GameInterface.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/PlayersManager.h"
#include "game/device/DevicePreferences.h"
#include "game/interface/CoinsParticleSystem.h"
#include "game/interface/CoinsUI.h"
#include "game/interface/DefeatUI.h"
#include "game/interface/FadeView.h"
#include "game/interface/GdprView.h"
#include "game/interface/MatchPanels.h"
#include "game/interface/PauseButtonUI.h"
#include "game/interface/PausePanelUI.h"
#include "game/interface/SettingsPanel.h"
#include "game/interface/SpeedButtonUI.h"
#include "game/interface/SettingsButtonUI.h"
#include "game/interface/ToastPanel.h"
#include "game/interface/UIManager.h"
#include "game/interface/UiKit.h"
#include "game/interface/VictoryUI.h"
#include "game/screens/LevelProgressionUI.h"
#include "game/screens/MainMenuUI.h"
#include "game/screens/MapProgressionUI.h"
#include "game/screens/MetaScreens.h"
#include "game/tutorial/TutorialUI.h"

namespace Korvane::InGame {

using UI::UiKit;

GameInterface GameInterface::Build(engine::Scene& scene) {
    scene.System<engine::UiSystem>();
    // The owners' colours the player chose on this device, before anything is drawn in them.
    if (Managers::PlayersManager::Exists())
        Managers::PlayersManager::Instance()->SetColourBlindPalette(Utility::DevicePreferences::ColourBlindPalette());
    // Used below without a check, so it must be there before Build runs. The players' manager
    // above may be missing, in which case the palette is left alone.
    UIManager* ui = UIManager::Instance();
    GameInterface gi;
    // A higher number lies further up. The steps of ten leave room between canvases, which the
    // coins use with 15.
    gi.Main = UiKit::CreateCanvas(scene, "Interface", 0);
    gi.Dialogs = UiKit::CreateCanvas(scene, "Dialogs", 10);
    gi.Cover = UiKit::CreateCanvas(scene, "Cover", 20);
    engine::RectTransform* main = gi.Main->rectTransform();
    engine::RectTransform* dialogs = gi.Dialogs->rectTransform();

    auto* menu = UI::MainMenuUI::Create(main);
    ui->MainMenuUi = menu;
    // The callback stays with the manager and could be called after the menu is gone, so it holds
    // a Ref and does nothing once that gives null.
    ui->CheatsVisibilityToggle = [ref = engine::Ref<UI::MainMenuUI>(menu)] {
        if (UI::MainMenuUI* m = ref.get()) m->ChangeCheatsVisibility();
    };
    ui->LevelProgressionUi = UI::LevelProgressionUI::Create(main);
    ui->MapProgressionUi = UI::MapProgressionUI::Create(main);
    ui->SettingsButtonUi = SettingsButtonUI::Create(main);
    ui->PauseButtonUi = PauseButtonUI::Create(main);
    ui->SpeedButtonUi = SpeedButtonUI::Create(main);

    ui->VictoryUi = UI::VictoryUI::Create(dialogs);
    ui->DefeatUi = DefeatUI::Create(dialogs);
    gi.Settings = UI::SettingsPanel::Create(dialogs);
    ui->SettingsPanelUi = gi.Settings;
    ui->PausePanelUi = UI::PausePanelUI::Create(dialogs);
    // The counter and its flying coins sit above the dialogs, so a payout lands visibly.
    engine::Canvas* coins = UiKit::CreateCanvas(scene, "Coins", 15);
    auto* counter = UI::CoinsUI::Create(coins->rectTransform());
    ui->CoinsView = counter;
    auto* payout = UI::CoinsParticleSystem::Create(coins->rectTransform());
    // The coins fly to the counter's icon, so the counter has to be created before this line.
    payout->SetEndPoint(counter->CoinIcon());
    // The slot is cast to the concrete victory screen to reach PayOut. If it held another kind of
    // screen, the callback would stay unset.
    if (auto* victory = dynamic_cast<UI::VictoryUI*>(ui->VictoryUi.get()))
        victory->PayOut = [ref = engine::Ref<UI::CoinsParticleSystem>(payout)](int reward, engine::Vec2 from) {
            if (UI::CoinsParticleSystem* p = ref.get()) {
                // The start point is set before the particles start, since each payout brings its
                // own.
                p->SetStartScreenPoint(from);
                p->StartParticles(reward);
            }
        };
    // Filled in before the match panels are built, so they can find the canvases, Settings and
    // Payout in gi, but not yet Consent.
    gi.Payout = payout;
    BuildMatchPanels(scene, gi);
    ui->FadeView = FadeView::Create(gi.Cover->rectTransform());
    // The consent dialog may come up while the cover is still there: it goes on top of it.
    gi.Consent = GdprView::Create(gi.Cover->rectTransform());
    // From here on all the fields of gi are set, so these builders can use the consent dialog as
    // well.
    BuildMetaScreens(scene, gi);
    BuildTutorialUI(scene, gi);
    BuildToast(scene, gi);
    return gi;
}

}  // namespace Korvane::InGame
