/*
 * Plays a fixed demonstration on the running map through one coroutine, Script, which moves the
 * camera, sends the opponent's soldiers and tells the princess which look to show. The map start
 * event launches it; the ownership and shield events only set flags on which it waits. Those
 * handlers listen only while their phase flag is up, so an event outside its phase is dropped, not
 * kept for later. The buildings to attack are gathered once at the start and used for both
 * attacks.
 */
#include "game/test_scenes/PrincessTestOrchestrator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"
#include "game/common/InGameEvents.h"
#include "game/common/PlayerIds.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/opponents/IGameAI.h"
#include "game/test_scenes/Princess.h"

namespace Korvane::CPITests {

namespace {
// Environment ids in the map's data. The script waits for both to change hands, so a map used with
// it needs buildings with these two ids.
constexpr int kRightBuilding = 1;
constexpr int kLeftBuilding = 3;
}  // namespace

void PrincessTestOrchestrator::OnEnable() {
    auto& hub = engine::EventHub::Instance();
    // The callbacks hold a bare this, so OnDisable has to give each subscription back before the
    // component can go.
    _startedSubscription = hub.Subscribe(InGame::InGameEvents::OnMapStarted, [this] { OnMapStarted(); });
    _ownerSubscription = hub.Subscribe(InGame::InGameEvents::OnEnvironmentPlayerIdChanged,
                                       [this](int e, int p, bool c) { OnEnvironmentPlayerIdChanged(e, p, c); });
    _shieldSubscription = hub.Subscribe(InGame::InGameEvents::OnShieldVisibilityChanged,
                                        [this](int e, bool v) { OnShieldVisibilityChanged(e, v); });
}

void PrincessTestOrchestrator::OnDisable() {
    auto& hub = engine::EventHub::Instance();
    for (engine::SubscriptionId* id : {&_startedSubscription, &_ownerSubscription, &_shieldSubscription}) {
        // Zero stands for no subscription, so a second disable skips ids already given back.
        if (*id) hub.Unsubscribe(*id);
        *id = 0;
    }
}

// Script ends with the flow in Pause and never resumes it; play gets its Update state back here,
// when the component goes.
void PrincessTestOrchestrator::OnDestroy() {
    if (Managers::GameManager* game = Managers::GameManager::Instance())
        game->SetFlowState(Managers::GameFlowState::Update);
}

InGame::Map* PrincessTestOrchestrator::CurrentMap() const {
    // A map set by hand wins over the gameplay manager's current one.
    if (_map) return _map.get();
    if (Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance()) return gameplay->CurrentMap();
    return nullptr;
}

void PrincessTestOrchestrator::OnMapStarted() {
    // A script still running from an earlier start would share the flags and building lists with
    // the new one and issue its own attacks.
    StopAllRoutines();
    StartRoutine(Script());
}

void PrincessTestOrchestrator::OnEnvironmentPlayerIdChanged(int environmentId, int, bool idIsChanged) {
    // Reports without a real change of owner do not count. The new owner's id is not looked at.
    if (!idIsChanged || !_secondPhase) return;
    if (environmentId == kRightBuilding) _rightEnvCaptured = true;
    if (environmentId == kLeftBuilding) _leftEnvCaptured = true;
}

void PrincessTestOrchestrator::OnShieldVisibilityChanged(int, bool) {
    if (_thirdPhase) _shieldIsHide = true;
}

void PrincessTestOrchestrator::ChangeCamera(engine::VirtualCamera* camera) {
    if (!camera) return;
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) cameras->ChangeCamera(camera);
}

// From the first enemy building to each of the first two free ones: the scene plays the
// opponent's part, so its orders come at the opponents' step of the log.
void PrincessTestOrchestrator::Attack(int count) {
    // Only the first enemy building sends, count soldiers to each target: with two free buildings
    // and a count of 8, two orders of 8. The entries are tested because a building may have gone
    // since the script collected it.
    Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    if (!gameplay || !CurrentMap() || _enemy.empty() || !_enemy[0]) return;
    for (std::size_t i = 0; i < 2 && i < _free.size(); ++i)
        if (_free[i])
            gameplay->Issue(InGame::Order::ForceSend(_enemy[0]->EnvironmentId(), _free[i]->EnvironmentId(), count),
                            InGame::OrderStep::Opponent);
}

engine::Routine PrincessTestOrchestrator::Script() {
    _finished = false;
    _princess = scene().FindObjectOfType<Princess>();
    if (_princess) _princess->OnStart();
    // A run stopped halfway leaves its phase flags up, so a new one has to lower them before its
    // first wait.
    _leftEnvCaptured = _rightEnvCaptured = _secondPhase = _shieldIsHide = _thirdPhase = false;
    _free.clear();
    _enemy.clear();
    if (InGame::Map* map = CurrentMap()) {
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(InGame::NobodyPlayerId))
            _free.emplace_back(b);
        for (InGame::EnvironmentBase* b : map->GetEnvironmentsForPlayerId(InGame::FirstOpponentPlayerId))
            _enemy.emplace_back(b);
    }
    // Paused opponents issue no orders of their own that would upset the timing of the scene.
    if (Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance())
        for (auto& ai : gameplay->MutableAis())
            if (ai) ai->SetOnPause(true);
    ChangeCamera(_princessStartCamera.get());
    co_await engine::WaitForSeconds{_princessWaitTime};

    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance()) ChangeCamera(cameras->BattleCamera());
    if (_princess) _princess->OnFirstAttack();
    co_await engine::WaitForSeconds{_waitCameraChanging};

    Attack(_unitsCountForFirstAttack);
    co_await engine::WaitForSeconds{_waitFirstEnemyAttack};

    _leftEnvCaptured = _rightEnvCaptured = false;
    _secondPhase = true;
    // The captures may come in either order, as each flag holds until the other is set. Captures
    // made before the phase opened, during the wait after the first attack, are not counted.
    co_await engine::WaitUntil{[this] { return _leftEnvCaptured && _rightEnvCaptured; }};
    _secondPhase = false;
    co_await engine::WaitForSeconds{_waitForSecondAttackAfterCapturing};

    // The targets are still the buildings that were free at the start, although they have changed
    // hands by now.
    Attack(_unitsCountForSecondAttack);
    _thirdPhase = true;
    co_await engine::WaitUntil{[this] { return _shieldIsHide; }};

    if (Managers::GameManager* game = Managers::GameManager::Instance())
        game->SetFlowState(Managers::GameFlowState::Pause);
    if (InGame::Map* map = CurrentMap()) {
        // Walked as a copy, so the loop holds even if OnDeathArea takes soldiers off the map's own
        // list.
        const std::vector<InGame::TestFollower*> soldiers = map->CurrentFollowers();
        for (InGame::TestFollower* f : soldiers)
            if (f) f->OnDeathArea();
    }
    if (_princess) _princess->OnSaving();
    co_await engine::WaitForSeconds{_waitForCameraChangeAfterWin};

    ChangeCamera(_princessStartCamera.get());
    _finished = true;
}

}  // namespace Korvane::CPITests
