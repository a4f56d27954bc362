// The menu and level flow of the game manager: the start of the game, the tutorial level,
// the main menu, starting, finishing, restarting and leaving a level, the shop and the
// developer operations. (The level sequencing rules it uses are in GameManager.cpp.)
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/Map.h"
#include "game/common/ArrayExtensions.h"
#include "game/common/InGameEvents.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapSkinManager.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Managers {

using Data::PlayerData;
using InGame::InGameEvents;
using InGame::UIManager;
using Plumwick::AppLovin::AppLovinManager;

namespace {

// Takes the getter as a member pointer, so callers name a camera without fetching the manager
// themselves. The getter runs only once the instance is known to exist; without a camera manager
// the call does nothing.
void SwitchCamera(engine::VirtualCamera* (CameraManager::*rig)() const) {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->ChangeCamera((cameras->*rig)());
}

}  // namespace

void GameManager::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    // Both handlers capture this, so the ids have to be kept: OnDisable needs them to take the
    // handlers out before the hub can call into a disabled or destroyed manager.
    _towerBoughtSubscription = hub.Subscribe(InGameEvents::TowerUpdateBought,
                                             [this](InGame::EnvironmentType type) { OnTowerUpdateBought(type); });
    _interstitialSubscription =
        hub.Subscribe(InGameEvents::OnInterstitialAdsCompleted, [this] { OnInterstitialAdCompleted(); });
}

void GameManager::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    hub.Unsubscribe(_towerBoughtSubscription);
    hub.Unsubscribe(_interstitialSubscription);
    // Zeroed so no stale id outlives its handler; the next OnEnable fills both again.
    _towerBoughtSubscription = _interstitialSubscription = 0;
}

// --- Start of the game ---------------------------------------------------------------------

void GameManager::StartGame() {
    // A second call while the tutorial runs is ignored, otherwise another tutorial level would be
    // built over the first. FinishMap and ReturnToMainMenu clear the flag, and from then on the
    // saved TutorialCompleted decides where the game goes.
    if (_tutorialStarted) return;
    if (UIManager* ui = UIManager::Instance()) ui->ShowCoinsView();
    if (PlayerData::Instance().TutorialCompleted) GoToMainMenu(false);
    else StartTutorial();
}

void GameManager::HideMainMenuVisuals() {
    if (MapSkinManager* skins = MapSkinManager::Instance()) skins->DisableAllMenuObjects();
}

void GameManager::StartTutorial() {
    _inMainMenu = false;
    HideMainMenuVisuals();
    _levelStartTime = UnscaledNow();
    // This flag also selects the branch in FinishMap: while it is set, the end of the match sends
    // no level report, skips no level and shows no interstitial.
    _tutorialStarted = true;
    SwitchCamera(&CameraManager::BattleCamera);
    UIManager* ui = UIManager::Instance();
    if (!_tutorialLevelTemplate) {
        // Without a tutorial level there is nothing to teach: count it as done.
        engine::Log::Error("GameManager: there is no tutorial level; going to the main menu");
        _tutorialStarted = false;
        PlayerData::Instance().TutorialCompleted = true;
        // Saved at once, so the next StartGame takes the main menu branch instead of arriving here
        // again. The flag above is cleared first because the menu is not part of a tutorial.
        PlayerData::Instance().Save();
        GoToMainMenu(false);
        return;
    }
    Data::MapsList::LevelEntry entry = Data::MapsList::EntryFor("tutorial", _tutorialLevelTemplate);
    _currentLevel = entry;
    InGame::Map* map = CreateLevel(entry);
    // The tutorial passes no bought upgrades and the fixed skin 1, where OnStartButton passes the
    // collected upgrades and the player's current skin. Its last argument is true here and false
    // for catalogue levels.
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->StartMap(map, {}, 1, false, true);
    // Called after StartMap, so the hook receives a map whose match has already been handed to the
    // gameplay manager.
    if (StartTutorialHook) StartTutorialHook(map);
    if (ui) {
        ui->HideSettingsButtonUI();
        ui->HidePauseButtonUI();
        if (entry.BonusLevel) {
            ui->ShowBonusRewardUI();
            ui->ShowBonusLevelProgressionUI();
        } else {
            ui->ShowMapProgressionUI();
        }
    }
}

// --- Main menu -----------------------------------------------------------------------------

void GameManager::UpdateMainMenuVisuals() {
    MapSkinManager* skins = MapSkinManager::Instance();
    if (!skins) return;
    // Everything is switched off before one group is switched on, so the groups of two skins are
    // not left showing together after a skin change. A skin without a group leaves the menu with
    // none.
    skins->DisableAllMenuObjects();
    if (engine::GameObject* group = skins->GetMainMenuObjectById(GetMapSkinId())) group->SetActive(true);
}

// The common way back to the menu, used after a level, after the shop and when a level cannot be
// started. It does not end a running match: callers with one call the gameplay manager's FinishMap
// first. It sets every menu element again, so it may be called while the menu is already up.
void GameManager::GoToMainMenu(bool afterLevel) {
    (void)afterLevel;
    CheckLevelsToPlay();
    UpdateMainMenuVisuals();
    _inMainMenu = true;
    // The list holds only what was bought during one stay in the menu. OnTowerUpdateBought fills
    // it and OnStartButton passes it to StartMap. A restart does not come through here, so the
    // restarted level gets the same upgrades again.
    _environmentTypesUpgraded.clear();
    CheckBonusLevelsToPlay();
    SendLevelChangedEvent();

    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->ShowMainMenuUI(false);
        ui->ShowLevelProgressionUI();
        ui->ShowSettingsButtonUI();
        ui->ShowHelmetShopOpenButton();
        ui->HideRestartButtonUI(false);
        ui->HidePauseButtonUI();
        ui->HideMapProgressionUI();
        ui->HideBonusRewardUI();
        ui->HideBonusLevelProgressionUI();
    }
    if (CameraManager* cameras = CameraManager::Instance()) cameras->GoToMainMenuCamera();

    PlayerData& data = PlayerData::Instance();
    // The offer appears once for as long as the saved flag stays set. The flag is saved before the
    // offer is shown, so closing the game on the offer does not bring it back. On the offer's
    // visit the rate window is left out; on other visits it is tried only after a win.
    if (data.BonusLevelSuggestedOnCurrentLevel || !NeedToShowBonusLevelOffer()) {
        if (data.LastLevelIsWin && ui) ui->TryShowRateWindow();
        if (ui) ui->ShowTowerUpgradeUI(false);
    } else {
        data.BonusLevelSuggestedOnCurrentLevel = true;
        data.Save();
        if (ui) {
            ui->ShowBonusLevelOfferUI();
            ui->ShowTowerUpgradeUI(true);
        }
    }
    // OnStartButton refuses to start while this is set, so coming back from the shop depends on it
    // being cleared here.
    _shopOpened = false;
}

// --- Levels --------------------------------------------------------------------------------

InGame::Map* GameManager::CreateLevel(const Data::MapsList::LevelEntry& entry) {
    // An entry may carry no level data. The result is then null, which is why OnStartButton checks
    // entry->Level before it gets this far.
    if (!entry.Level) return nullptr;
    return InGame::LevelBuilder::Build(scene(), *entry.Level);
}

void GameManager::OnStartButton(bool bonusLevel, bool boost) {
    // Clearing _inMainMenu right after this check makes a second press do nothing. RestartMap has
    // to set the flag again before its routine can pass through here.
    if (!_inMainMenu || _shopOpened || IsSettingsOpened) return;
    _inMainMenu = false;
    _levelStartTime = UnscaledNow();

    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->HideMainMenuUI();
        ui->HideLevelProgressionUI();
        ui->HideTowerUpgradeUI();
        ui->HideSettingsButtonUI();
        ui->ShowPauseButtonUI();
        ui->HideHelmetShopOpenButton(true);
    }
    SwitchCamera(&CameraManager::BattleCamera);
    // The menu's island stands where the battlefield is.
    HideMainMenuVisuals();

    // Number 0 means there is no level to play: the lookup is skipped, the entry stays null and
    // the error branch below returns to the menu. Any other number is looked up in the catalogue
    // that matches bonusLevel.
    const int number = bonusLevel ? GetBonusLevelNumber() : GetNextLevelNumber();
    const Data::MapsList::LevelEntry* entry =
        number == 0 ? nullptr : (bonusLevel ? BonusLevels() : Levels()).FindByLevelNumber(number);
    if (!entry || !entry->Level) {
        engine::Log::Error((bonusLevel ? "Cant load bonus map at number " : "Cant load map at number ") +
                           std::to_string(number));
        // A level that cannot be built must not leave the player behind a hidden menu and a
        // battle camera: back to the main menu.
        GoToMainMenu(false);
        return;
    }

    // A copy is kept, because the flow uses the current level long after this local pointer is
    // gone.
    _currentLevel = *entry;
    InGame::Map* map = CreateLevel(*entry);
    if (GameplayManager* gameplay = GameplayManager::Instance()) {
        // Levels of the catalogue have the game's own drag arrow and soldiers (the
        // demonstration level has others).
        gameplay->Input().SetArrowTemplate({});
        gameplay->SetUnitTemplateOverride({});
        gameplay->StartMap(map, _environmentTypesUpgraded, GetMapSkinId(), false, false);
    }

    PlayerData& data = PlayerData::Instance();
    // A level names one tutorial at most, and it runs only until the player's data marks it
    // completed. Later plays of the same level start without the hook.
    if (entry->TutorialInMap == InGame::TutorialInMap::TurretTutorial && !data.TurretTutorialCompleted) {
        if (StartTurretTutorialHook) StartTurretTutorialHook(map);
    } else if (entry->TutorialInMap == InGame::TutorialInMap::BonusLevelTutorial && !data.BonusLevelTutorialCompleted) {
        if (StartBonusLevelTutorialHook) StartBonusLevelTutorialHook(map);
    }

    // Starting a bonus level leaves the normal level's not-started mark alone. SkipLevels sets the
    // mark again when it moves the player on.
    if (!bonusLevel) data.CurrentLevelNotStarted = false;
    // Counts every start, bonus levels and restarts included. It is raised before the parameters
    // are built, so a player with 7 earlier starts has this one reported as 8.
    data.LevelCount += 1;
    data.Save();

    const int loop = bonusLevel ? data.BonusLevelLoop : data.LevelLoop;
    const LevelType type = bonusLevel ? LevelType::Bonus : LevelType::Normal;
    // Kept with the same values the start event sends below, so what is remembered about this
    // start matches what was reported.
    _currentLevelStartParameters =
        LevelStartParameters(entry->LevelNumber, data.LevelCount, entry->MapName, loop, type);

    if (ui) {
        if (bonusLevel) {
            ui->ShowBonusRewardUI();
            ui->ShowBonusLevelProgressionUI();
        } else {
            ui->ShowMapProgressionUI();
        }
    }
    AppMetricas::AppMetricaEvents::SendLevelStartEvent(entry->LevelNumber, data.LevelCount, entry->MapName, loop, type);
    engine::EventHub::Instance().Publish(InGameEvents::OnMapStarted);

    if (boost) StartRoutine(StartBoostAfterDelay());
}

// Waits half a second after the level has started before asking for the rewarded ad, so the
// request does not fall in the same frame as the level being built. Without an ads manager the
// boost request is dropped.
engine::Routine GameManager::StartBoostAfterDelay() {
    co_await engine::WaitForSeconds{0.5f};
    if (AppLovinManager* ads = AppLovinManager::Instance()) ads->ShowRewardedAd("reward_start_boost", true, false);
}

void GameManager::FinishMap(bool win, bool skipLevel) {
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->HideMapProgressionUI();
        ui->HideBonusRewardUI();
        ui->HideBonusLevelProgressionUI();
    }
    GameplayManager* gameplay = GameplayManager::Instance();
    if (_tutorialStarted) {
        _tutorialStarted = false;
        if (EndTutorialHook) EndTutorialHook();
        if (gameplay) gameplay->FinishMap();
    } else {
        // Time, progress and loop are read before the match is finished and SkipLevel moves the
        // player on, so the report describes the level just played and not the state after it.
        const int spent = GetSpentSeconds();
        const int progress = GetProgress();
        const int loop = PlayerData::Instance().LevelLoop;
        if (gameplay) gameplay->FinishMap();
        if (skipLevel) SkipLevel();
        // A defeat with skipLevel false reports Lose; with skipLevel true the level is skipped and
        // SkipLevel is reported. A win sends no report from here and may show an interstitial
        // instead.
        if (!win)
            ReportLevelEnd(skipLevel ? LevelResult::SkipLevel : LevelResult::Lose, spent, progress, loop,
                           LevelType::Normal);
        if (win)
            if (AppLovinManager* ads = AppLovinManager::Instance(); ads && ads->CanDisplayInterstitial())
                ads->ShowInterstitial();
    }
    // Cleared only after the reports, and before the menu comes up with no level in play.
    _currentLevel.reset();
    GoToMainMenu(false);
}

// Refuses with the settings open, without a match in progress, or once a boost or freeze has
// started. RestartMap asks this itself, so a caller need not check first.
bool GameManager::CanRestart() const {
    const GameplayManager* gameplay = GameplayManager::Instance();
    if (IsSettingsOpened || !gameplay) return false;
    if (gameplay->BoostStarted || gameplay->FreezeStarted) return false;
    return gameplay->CurrentMap() != nullptr && gameplay->GameInProgress();
}

void GameManager::RestartMap() {
    if (!CanRestart()) return;
    PlayerData& data = PlayerData::Instance();
    // Reported while the old match still exists; its time and progress would be lost once the
    // routine below finishes it.
    ReportLevelEnd(LevelResult::Restart, GetSpentSeconds(), GetProgress(), data.LevelLoop, LevelType::Normal);
    data.LevelFinishedAfterLastAd += 1;
    _flowState = GameFlowState::Pause;
    // No menu is shown here. The flag is set because OnStartButton, which the routine uses to
    // start the level again, returns at once without it. ReturnToMainMenu also does nothing while
    // it is set, so it cannot interrupt a pending restart.
    _inMainMenu = true;

    bool waitInterstitial = false;
    // The wait is used only when an ad is allowed and ShowInterstitial confirms it. Otherwise the
    // routine goes straight on to the restart.
    if (AppLovinManager* ads = AppLovinManager::Instance();
        ads && ads->CanDisplayInterstitial() && ads->ShowInterstitial()) {
        _interstitialAdCompleted = false;
        waitInterstitial = true;
    }
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->StartRestarting();
    StartRoutine(ReStartLevelAfterTickDelay(waitInterstitial));
}

engine::Routine GameManager::ReStartLevelAfterTickDelay(bool waitInterstitial) {
    if (waitInterstitial) {
        // An ad that never reports its end must not keep the player waiting for ever.
        float timer = 0;
        while (!_interstitialAdCompleted && timer < RestartInterstitialWait) {
            co_await engine::NextFrame{};
            // Unscaled time keeps this limit running even when the game's own clock is slowed or
            // stopped.
            timer += scene().time().unscaledDeltaTime;
        }
    }
    _flowState = GameFlowState::Update;
    // The old match is ended first and a frame is let pass before OnStartButton builds the new
    // level, so teardown and building do not share a frame.
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->FinishMap();
    co_await engine::NextFrame{};
    if (UIManager* ui = UIManager::Instance()) ui->HideRestartButtonUI(true);
    OnStartButton(false, false);
}

void GameManager::ReturnToMainMenu() {
    if (_inMainMenu) return;
    PlayerData& data = PlayerData::Instance();
    const int spent = GetSpentSeconds();
    const int progress = GetProgress();
    // Sent before FinishMap, as in RestartMap, so that it describes the match being left.
    ReportLevelEnd(LevelResult::ReturnToMenu, spent, progress, data.LevelLoop, LevelType::Normal);
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->FinishMap();
    if (_tutorialStarted) {
        // Leaving the tutorial: it starts again next time.
        _tutorialStarted = false;
        if (EndTutorialHook) EndTutorialHook();
    }
    data.LevelFinishedAfterLastAd += 1;
    _currentLevel.reset();
    GoToMainMenu(false);
}

void GameManager::OnTowerUpdateBought(InGame::EnvironmentType environmentType) {
    // Purchases outside the menu are not collected. Buying the same type twice adds it twice, so
    // the list records each purchase and not a set of types.
    if (_inMainMenu) _environmentTypesUpgraded.push_back(environmentType);
}

// --- Shop ----------------------------------------------------------------------------------

void GameManager::OpenShop() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    // The shop opens only from the idle menu. The in-progress check comes on top of _inMainMenu
    // because that flag is also true while a restart is pending.
    if ((gameplay && gameplay->GameInProgress()) || !_inMainMenu || IsSettingsOpened) return;
    UIManager* ui = UIManager::Instance();
    // Without a shop screen there is nothing to open (and nothing to come back from).
    if (!ui || !ui->HasHelmetShop()) return;
    ui->HideSettingsButtonUI();
    ui->HideMainMenuUI();
    ui->HideLevelProgressionUI();
    ui->HideTowerUpgradeUI();
    ui->HideHelmetShopOpenButton(true);
    ui->ShowHelmetShop();
    // Blocks OnStartButton until GoToMainMenu clears it.
    _shopOpened = true;
    SwitchCamera(&CameraManager::ShopCamera);
}

void GameManager::ExitShop() {
    if (UIManager* ui = UIManager::Instance()) ui->HideHelmetShop();
    SwitchCamera(&CameraManager::BattleCamera);
    // Brings back the buttons and panels OpenShop hid, clears _shopOpened and moves on to the menu
    // camera.
    GoToMainMenu(false);
}

// --- Developer operations ------------------------------------------------------------------

void GameManager::SkipLevels(int levelsCountToSkip) {
    PlayerData& data = PlayerData::Instance();
    // Keeps the loop and the erase inside the list: with 3 levels left, a request for 5 skips 3
    // and a negative one skips none.
    const int n = std::clamp(levelsCountToSkip, 0, static_cast<int>(data.LevelsToPlay.size()));
    data.CurrentLevelNotStarted = true;
    data.LevelNumber += n;
    // The skipped levels are copied to the played list before the erase below, which would
    // otherwise lose them. AddIfNotExist keeps a level already played from being listed twice.
    for (int i = 0; i < n; ++i)
        Plumwick::Base::ArrayExtensions::AddIfNotExist(data.PlayedLevels,
                                                       data.LevelsToPlay[static_cast<std::size_t>(i)]);
    data.LevelsToPlay.erase(data.LevelsToPlay.begin(), data.LevelsToPlay.begin() + n);
    data.Save();
    // The skin is worked out again after LevelNumber has changed, and the menu is redrawn after
    // that, so it shows the skin of the new level.
    UpdateMapSkinId();
    UpdateMainMenuVisuals();
    engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
    SendLevelChangedEvent();
}

void GameManager::ClearData() {
    PlayerData::NewSave();
    PlayerData& data = PlayerData::Instance();
    // A new save would send the next StartGame into the tutorial; marking it completed keeps the
    // cleared profile in the main menu.
    data.TutorialCompleted = true;
    data.Save();
    CheckLevelsToPlay();
    // Skipping zero levels removes nothing. It is used for the rest of what SkipLevels does: mark
    // the level as not started, save, refresh the skin and menu, and publish the coin and level
    // events.
    SkipLevels(0);
}

void GameManager::SuggestBonusLevel() {
    // Shows the offer directly, without the conditions in GoToMainMenu and without marking it as
    // suggested, so the normal offer can still appear.
    if (UIManager* ui = UIManager::Instance()) ui->ShowBonusLevelOfferUI();
}

void GameManager::Add1000Gold() {
    PlayerData& data = PlayerData::Instance();
    data.Money += 1000;
    data.Save();
    engine::EventHub::Instance().Publish(InGameEvents::OnCoinsUIUpdated);
}

void GameManager::NextBiom() {
    PlayerData& data = PlayerData::Instance();
    const MapSkinManager* skins = MapSkinManager::Instance();
    const int count = skins ? skins->GetSkinCount() : 1;
    data.CurrentMapSkinId += 1;
    // Skin ids start at 1. With 4 skins, 3 becomes 4, and 4 becomes 5 and wraps to 1. Without a
    // skin manager the count is 1, so the id returns to 1.
    if (data.CurrentMapSkinId > count) data.CurrentMapSkinId = 1;
    data.Save();
    UpdateMainMenuVisuals();
}

void GameManager::ChangeCheatsVisibility() {
    if (UIManager* ui = UIManager::Instance()) ui->ChangeCheatsVisibility();
}

}  // namespace Korvane::Managers
