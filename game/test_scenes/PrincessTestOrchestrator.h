#pragma once
// The script of the demonstration level recorded for promotional footage: a close-up on the
// captive princess, the opponent's first attack on the two neutral buildings, the player's two
// captures (buildings 1 and 3), the second attack, and the princess freed once a shield falls.
// The opponents stay paused throughout; the soldiers they send are forced by the script.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/events/EventHub.h"
#include "engine/render/VirtualCamera.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/Map.h"
#include "game/test_scenes/Princess.h"

namespace Korvane::CPITests {

class PrincessTestOrchestrator : public engine::Component {
public:
    // Where the script stands (for the demo pilot and tests).
    bool SecondPhase() const { return _secondPhase; }
    bool ThirdPhase() const { return _thirdPhase; }
    bool Finished() const { return _finished; }
    bool LeftCaptured() const { return _leftEnvCaptured; }
    bool RightCaptured() const { return _rightEnvCaptured; }

    // Settings (scene data).
    void SetPrincessStartCamera(engine::VirtualCamera* camera) { _princessStartCamera = camera; }
    void SetMap(InGame::Map* map) { _map = map; }
    float _princessWaitTime = 2.0f;
    float _waitCameraChanging = 0.5f;
    float _waitFirstEnemyAttack = 2.0f;
    int _unitsCountForFirstAttack = 8;
    float _waitForSecondAttackAfterCapturing = 2.0f;
    int _unitsCountForSecondAttack = 8;
    float _waitForCameraChangeAfterWin = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMapStarted();
    void OnEnvironmentPlayerIdChanged(int environmentId, int playerId, bool idIsChanged);
    void OnShieldVisibilityChanged(int environmentId, bool visible);
    InGame::Map* CurrentMap() const;
    void Attack(int count);
    void ChangeCamera(engine::VirtualCamera* camera);
    engine::Routine Script();

    engine::Ref<engine::VirtualCamera> _princessStartCamera;
    engine::Ref<InGame::Map> _map;
    engine::Ref<Princess> _princess;
    std::vector<engine::Ref<InGame::EnvironmentBase>> _free;
    std::vector<engine::Ref<InGame::EnvironmentBase>> _enemy;
    engine::SubscriptionId _startedSubscription = 0;
    engine::SubscriptionId _ownerSubscription = 0;
    engine::SubscriptionId _shieldSubscription = 0;
    bool _finished = false;

    bool _leftEnvCaptured = false;
    bool _rightEnvCaptured = false;
    bool _secondPhase = false;
    bool _shieldIsHide = false;
    bool _thirdPhase = false;
};

}  // namespace Korvane::CPITests
