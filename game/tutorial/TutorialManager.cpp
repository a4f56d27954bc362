/*
 * Runs the tutorial as a state machine fed by event hub messages and timed routines. StartTutorial
 * subscribes and enters Stage1; a send by the human leads to WaitingForCapture, a capture to
 * OpponentsTurn, the opponent's send or a time-out through Stage2LeadIn to Stage2, and the next
 * human send to FinalAttack. The event handlers check _stage, so an event that does not fit the
 * current stage has no effect. The two in-level hints are plain routines without subscriptions.
 * All sequences share the four update switches of GameManager, and a new one stops the routines of
 * the one before.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "game/ads_analytics/AppMetricaEvents.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"

namespace Korvane::Managers {

namespace {

InGame::UIManager* Ui() { return InGame::UIManager::Instance(); }

// The soldiers on the roads and those still queued in the buildings.
bool SoldiersUnderway(InGame::Map& map) {
    for (const InGame::TestFollower* f : map.CurrentFollowers())
        if (f) return true;
    // Soldiers not yet out of their building count too; otherwise the final attack could look
    // settled between a send and the first soldier leaving.
    for (const auto& info : map.UnitsInfo())
        if (info.TotalUnits() > 0) return true;
    return false;
}

// Whether the level has what a hint points at: a neutral turret, any gold mine.
bool HasBuilding(InGame::Map* map, InGame::EnvironmentType type, bool neutralOnly) {
    if (!map) return false;
    for (const auto& e : map->Environments()) {
        const InGame::EnvironmentBase* b = e.EnvironmentBase.get();
        if (b && b->EnvironmentType() == type && (!neutralOnly || b->PlayerId() == InGame::NobodyPlayerId)) return true;
    }
    return false;
}

}  // namespace

void TutorialManager::Install(engine::Scene& scene) {
    if (!scene.FindObjectOfType<TutorialManager>(true))
        scene.CreateObject("TutorialManager")->AddComponent<TutorialManager>();
    // The hooks look the manager up at each call instead of capturing it, so they do nothing while
    // there is none and still work after it has been replaced. Without a GameManager the object is
    // made but no hook is set.
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->StartTutorialHook = [](InGame::Map* map) {
        if (TutorialManager* t = Instance()) t->StartTutorial(map);
    };
    game->EndTutorialHook = [] {
        if (TutorialManager* t = Instance()) t->EndTutorial();
    };
    game->StartTurretTutorialHook = [](InGame::Map* map) {
        if (TutorialManager* t = Instance()) t->StartTurretInMapTutorial(map);
    };
    game->StartBonusLevelTutorialHook = [](InGame::Map* map) {
        if (TutorialManager* t = Instance()) t->StartBonusLevelTutorial(map);
    };
    game->EndTurretTutorialHook = [] {
        if (TutorialManager* t = Instance()) t->EndTurretTutorial();
    };
}

// The hub's callbacks and the routines both work on this object, so both have to end when it is
// disabled.
void TutorialManager::OnDisable() {
    Unsubscribe();
    StopSequence();
}

// Sets all four switches together, so none keeps its value from the step before. EnableInput and
// the event handlers change single switches instead and rely on the others staying as they were.
void TutorialManager::SetSwitches(bool ai, bool input, bool environments, bool followers) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetFlowState(GameFlowState::Update);
    game->UpdateAI = ai;
    game->UpdatePlayerInput = input;
    game->UpdateEnvironments = environments;
    game->UpdateFollowers = followers;
}

void TutorialManager::EnableInput() {
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->UpdatePlayerInput = true;
    }
}

// The index follows the order in which the map returns the player's buildings. The result is null
// without a map or past the end, for example for index 1 when the player owns one building, so
// callers have to test it.
InGame::EnvironmentBase* TutorialManager::BuildingOf(int playerId, std::size_t index) const {
    InGame::Map* map = _currentMap.get();
    if (!map) return nullptr;
    const std::vector<InGame::EnvironmentBase*> own = map->GetEnvironmentsForPlayerId(playerId);
    return index < own.size() ? own[index] : nullptr;
}

void TutorialManager::StopSequence() {
    // This also ends the input delay of stage 1, whose id is not kept in _routine.
    StopAllRoutines();
    _routine = 0;
}

void TutorialManager::Subscribe() {
    // Starting the tutorial twice would otherwise leave two handlers per event, with the ids of
    // the first set lost.
    Unsubscribe();
    auto& hub = engine::EventHub::Instance();
    _followersSubscription =
        hub.Subscribe(InGame::InGameEvents::FollowersStarted, [this](int p) { OnFollowersStarted(p); });
    _ownerSubscription = hub.Subscribe(InGame::InGameEvents::OnEnvironmentPlayerIdChanged,
                                       [this](int e, int p, bool c) { OnEnvironmentPlayerIdChanged(e, p, c); });
    _selectionSubscription =
        hub.Subscribe(InGame::InGameEvents::OnPlayerSelectionChanged, [this](int n) { OnPlayerSelectionChanged(n); });
}

void TutorialManager::Unsubscribe() {
    auto& hub = engine::EventHub::Instance();
    for (engine::SubscriptionId* id : {&_followersSubscription, &_ownerSubscription, &_selectionSubscription}) {
        // Zero stands for no subscription, so a repeated call, as from EndTutorial and later
        // OnDisable, does not unsubscribe twice.
        if (*id) hub.Unsubscribe(*id);
        *id = 0;
    }
}

// --- The tutorial level ------------------------------------------------------------------

void TutorialManager::StartTutorial(InGame::Map* currentMap) {
    StopSequence();
    _currentMap = currentMap;
    _tutorialStarted = true;
    _stage1IsActive = _stage2IsActive = _waitForStage2 = false;
    if (InGame::UIManager* ui = Ui()) ui->ShowTutorialUI(currentMap);
    // The whole match stands still until the input delay is over. After that only input is on, so
    // the player can give the order while nothing else moves yet.
    SetAllSwitches(false);
    if (currentMap) {
        for (InGame::EnvironmentBase* b : currentMap->GetEnvironmentsForPlayerId(InGame::FirstOpponentPlayerId))
            b->EnableAutoIncreaseCapacity = false;
        if (InGame::EnvironmentBase* second = BuildingOf(InGame::FirstOpponentPlayerId, 1))
            second->EnableSelection(false);
    }
    Subscribe();
    if (InGame::UIManager* ui = Ui()) ui->ShowStage1Tutorial(nullptr);
    StartRoutine(EnableInputAfter(Stage1InputDelay));
    _stage1IsActive = true;
    _stage = Stage::Stage1;
}

engine::Routine TutorialManager::EnableInputAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    EnableInput();
}

void TutorialManager::OnPlayerSelectionChanged(int count) {
    InGame::UIManager* ui = Ui();
    // The overlay may call back later, when this manager could be gone, so the callbacks check the
    // token before they touch it.
    auto life = LifeToken();
    if (_stage == Stage::Stage1) {
        if (count > 0) {
            if (ui) ui->HideStage1Tutorial();
        } else if (ui) {
            ui->ShowStage1Tutorial([this, life] {
                if (life.alive()) EnableInput();
            });
        }
    } else if (_stage == Stage::Stage2) {
        if (count <= 0) {
            if (ui)
                ui->ShowStage2Tutorial([this, life] {
                    if (life.alive()) EnableInput();
                });
        } else if (ui) {
            ui->HideStage2Tutorial();
        }
        // The opponent's first building can be selected only while two or more buildings are: a
        // count of 1 turns it off, 2 turns it on. That steers the player to the joint send this
        // stage is about.
        if (InGame::EnvironmentBase* target = BuildingOf(InGame::FirstOpponentPlayerId, 0))
            target->EnableSelection(count > 1);
    }
}

void TutorialManager::OnFollowersStarted(int playerId) {
    GameManager* game = GameManager::Instance();
    if (_stage == Stage::Stage1 && playerId == InGame::HumanPlayerId) {
        AppMetricas::AppMetricaEvents::SendTutorialEvent("01_input_basics");
        // Input goes off while soldiers and buildings go on, so the first send plays out
        // undisturbed. The AI stays off until the capture.
        if (game) {
            game->SetFlowState(GameFlowState::Update);
            game->UpdatePlayerInput = false;
            game->UpdateFollowers = true;
            game->UpdateEnvironments = true;
        }
        if (InGame::UIManager* ui = Ui()) ui->HideStage1Tutorial();
        _waitForStage2 = true;
        _stage1IsActive = false;
        _stage = Stage::WaitingForCapture;
    } else if (_stage == Stage::OpponentsTurn && playerId == InGame::FirstOpponentPlayerId && !_stage2IsActive) {
        // The opponent moved in time, so the time-out is stopped. The new stage also keeps its
        // further sends from starting the lead-in again.
        StopSequence();
        _stage = Stage::Stage2LeadIn;
        _routine = StartRoutine(Stage2LeadIn());
    } else if (_stage == Stage::Stage2 && playerId == InGame::HumanPlayerId) {
        AppMetricas::AppMetricaEvents::SendTutorialEvent("02_input_selectmany");
        if (game) {
            game->SetFlowState(GameFlowState::Update);
            game->UpdatePlayerInput = false;
            game->UpdateFollowers = true;
            game->UpdateEnvironments = true;
        }
        if (InGame::UIManager* ui = Ui()) ui->HideStage2Tutorial();
        _stage2IsActive = false;
        // The AI is still off from the lead-in and input is off now, so neither side gets a new
        // turn while the attack runs.
        _stage = Stage::FinalAttack;
        _routine = StartRoutine(FinalAttack());
    }
}

void TutorialManager::OnEnvironmentPlayerIdChanged(int environmentId, int playerId, bool changed) {
    (void)environmentId;
    (void)changed;
    if (_stage != Stage::WaitingForCapture || playerId != InGame::HumanPlayerId) return;
    _waitForStage2 = false;
    // The player's buildings grow from here on, while the opponent's do not and cannot be
    // selected. The AI then gets its turn with the player's input still off.
    if (InGame::Map* map = _currentMap.get()) {
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(InGame::FirstOpponentPlayerId)) {
            b->EnableSelection(false);
            b->EnableAutoIncreaseCapacity = false;
        }
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(InGame::HumanPlayerId))
            b->EnableAutoIncreaseCapacity = true;
    }
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->UpdateAI = true;
    }
    _stage = Stage::OpponentsTurn;
    _routine = StartRoutine(OpponentsTurn());
}

// An opponent with nothing to attack would leave the player with no input and no hint: after
// a while the second stage comes anyway.
engine::Routine TutorialManager::OpponentsTurn() {
    co_await engine::WaitForSeconds{OpponentTurnTimeout};
    // The stage may have moved on during the wait. It is changed before the lead-in is awaited, so
    // a send by the opponent from now on does not start a second one.
    if (_stage == Stage::OpponentsTurn) {
        _stage = Stage::Stage2LeadIn;
        co_await Stage2LeadIn();
    }
}

engine::Routine TutorialManager::Stage2LeadIn() {
    _stage2IsActive = true;
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->UpdateAI = false;
        game->UpdatePlayerInput = false;
    }
    // The soldiers walk on for 1.5 seconds and are then frozen while the hint is shown. Input
    // comes back 3.35 seconds later, 4.85 seconds after the lead-in began.
    co_await engine::WaitForSeconds{Stage2WalkTime};
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->UpdateFollowers = false;
    }
    if (InGame::UIManager* ui = Ui()) ui->ShowStage2Tutorial(nullptr);
    if (InGame::Map* map = _currentMap.get())
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(InGame::FirstOpponentPlayerId)) {
            b->EnableSelection(true);
            b->EnableAutoIncreaseCapacity = false;
        }
    co_await engine::WaitForSeconds{Stage2HintTime};
    EnableInput();
    // Set last: until here the handlers for selections and sends ignore what the human does.
    _stage = Stage::Stage2;
}

// The final attack is meant to decide the level. When the soldiers have settled and the
// level still runs (a send at another building ends stage 2 as well), the match is handed
// back to both sides rather than left with nobody able to act.
engine::Routine TutorialManager::FinalAttack() {
    float quiet = 0.0f;
    while (quiet < SettledTime) {
        co_await engine::NextFrame{};
        InGame::Map* map = _currentMap.get();
        if (!map) co_return;
        // A single soldier underway sets the count back to zero: after 0.8 seconds of quiet and
        // then a new soldier, another full second has to pass.
        quiet = SoldiersUnderway(*map) ? 0.0f : quiet + scene().time().deltaTime;
    }
    const GameplayManager* gameplay = GameplayManager::Instance();
    if (_stage != Stage::FinalAttack || !gameplay || !gameplay->GameInProgress()) co_return;
    SetAllSwitches(true);
    _stage = Stage::FreePlay;
}

void TutorialManager::EndTutorial() {
    // Routines and subscriptions end before the switches go back on, so no late step of the script
    // can turn them off again.
    StopSequence();
    _tutorialStarted = false;
    _stage1IsActive = _stage2IsActive = _waitForStage2 = false;
    _stage = Stage::Idle;
    Unsubscribe();
    if (InGame::UIManager* ui = Ui()) ui->HideTutorialUI();
    SetAllSwitches(true);
    _currentMap = nullptr;
}

// --- The in-level hints ------------------------------------------------------------------

void TutorialManager::StartTurretInMapTutorial(InGame::Map* currentMap) {
    StopSequence();
    // Without the tower the hint points at, the level is not held still behind an empty
    // screen: it just plays.
    if (!HasBuilding(currentMap, InGame::EnvironmentType::Turret, true)) {
        SetAllSwitches(true);
        return;
    }
    _currentMap = currentMap;
    SetSwitches(true, false, true, true);
    _tutorialStarted = true;
    _routine = StartRoutine(TurretTutorial());
}

engine::Routine TutorialManager::TurretTutorial() {
    co_await engine::WaitForSeconds{TurretHintDelay};
    if (InGame::UIManager* ui = Ui()) {
        ui->ShowTutorialUI(_currentMap.get());
        ui->ShowTurretTutorial(nullptr);
    }
    if (GameManager* game = GameManager::Instance()) {
        game->SetFlowState(GameFlowState::Update);
        game->UpdateAI = false;
        game->UpdateFollowers = false;
    }
    // Touches are not looked at for the first 2 seconds of the hint. Then a touch or 5 more
    // seconds end it, so without a touch play resumes about 11 seconds after the start (4 + 2 +
    // 5).
    co_await engine::WaitForSeconds{TurretHintLock};
    co_await WaitForTouch(false);
    if (InGame::UIManager* ui = Ui()) ui->HideTurretTutorial(nullptr);
    SetAllSwitches(true);
    // Play is already back on; the pause gives the hint time to fade before the overlay is hidden.
    co_await engine::WaitForSeconds{HintCloseDelay};
    if (InGame::UIManager* ui = Ui()) ui->HideTutorialUI();
    _tutorialStarted = false;
}

void TutorialManager::StartBonusLevelTutorial(InGame::Map* currentMap) {
    StopSequence();
    if (!HasBuilding(currentMap, InGame::EnvironmentType::GoldMine, false)) {
        SetAllSwitches(true);
        return;
    }
    _currentMap = currentMap;
    SetAllSwitches(false);
    _tutorialStarted = true;
    _routine = StartRoutine(BonusLevelTutorial());
}

engine::Routine TutorialManager::BonusLevelTutorial() {
    co_await engine::WaitForSeconds{BonusHintDelay};
    if (InGame::UIManager* ui = Ui()) {
        ui->ShowTutorialUI(_currentMap.get());
        ui->ShowBonusLevelTutorial(nullptr);
    }
    // Both pages ask for a new touch, so a finger held down since the first page does not turn the
    // second.
    co_await WaitForTouch(true);
    if (InGame::UIManager* ui = Ui()) ui->ShowBonusLevelTutorialStage2();
    co_await WaitForTouch(true);
    if (InGame::UIManager* ui = Ui()) ui->HideBonusLevelTutorial(nullptr);
    SetAllSwitches(true);
    co_await engine::WaitForSeconds{HintCloseDelay};
    if (InGame::UIManager* ui = Ui()) ui->HideTutorialUI();
    _tutorialStarted = false;
}

// Waits for a touch (any touch in progress, or only one that has just begun) or the page's
// time-out, whichever comes first.
engine::Routine TutorialManager::WaitForTouch(bool onlyNewTouch) {
    float timer = 0.0f;
    bool touched = false;
    while (true) {
        const engine::Input& input = engine::Input::Instance();
        if (onlyNewTouch) {
            if (input.TouchInProgress()) touched = input.GetTouch(0).phase == engine::TouchPhase::Began;
        } else {
            touched = input.TouchInProgress();
        }
        // The frame passes before the result is used. The touch that turned one page is then past
        // its first phase when the next wait looks at it, so one touch cannot turn two pages.
        co_await engine::NextFrame{};
        timer += scene().time().deltaTime;
        if (touched || timer >= HintPageTimeout) break;
    }
}

void TutorialManager::EndTurretTutorial() {
    _currentMap = nullptr;
    // The in-level hints hold no event subscriptions, so stopping the routines is enough.
    StopSequence();
    _tutorialStarted = false;
    if (InGame::UIManager* ui = Ui()) ui->HideTutorialUI();
    SetAllSwitches(true);
}

}  // namespace Korvane::Managers
