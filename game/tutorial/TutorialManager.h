#pragma once
// Scripts the guided sequences by switching parts of the match on and off and showing hints
// on the tutorial overlay: the tutorial level's two stages (one send, then a send from two
// buildings at once) and its final attack, the turret hint of the level that carries it and
// the two pages of the bonus level hint. It never moves soldiers itself; the game flow starts
// and ends the sequences and keeps the flags that let each run once.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/events/EventHub.h"
#include "game/common/Singleton.h"

namespace Korvane::InGame {
class Map;
class EnvironmentBase;
}  // namespace Korvane::InGame

namespace Korvane::Managers {

class TutorialManager : public Plumwick::Base::Singleton<TutorialManager> {
public:
    // Where the tutorial level's script stands.
    enum class Stage { Idle, Stage1, WaitingForCapture, OpponentsTurn, Stage2LeadIn, Stage2, FinalAttack, FreePlay };

    void StartTutorial(InGame::Map* currentMap);
    void EndTutorial();
    void StartTurretInMapTutorial(InGame::Map* currentMap);
    void StartBonusLevelTutorial(InGame::Map* currentMap);
    // Ends either in-level hint (its level completed): everything back on, overlay hidden.
    void EndTurretTutorial();

    // A sequence is running (the pause menu stays shut meanwhile).
    bool TutorialStarted() const { return _tutorialStarted; }
    Stage CurrentStage() const { return _stage; }

    // Plugs the manager into the game flow's tutorial hooks.
    static void Install(engine::Scene& scene);

    static constexpr float Stage1InputDelay = 2.25f;
    static constexpr float Stage2WalkTime = 1.5f;
    static constexpr float Stage2HintTime = 3.35f;
    // Waits of the in-level hints.
    static constexpr float TurretHintDelay = 4.0f;
    static constexpr float TurretHintLock = 2.0f;
    static constexpr float HintPageTimeout = 5.0f;
    static constexpr float HintCloseDelay = 0.5f;
    static constexpr float BonusHintDelay = 0.5f;
    // An opponent that has not moved this long after the first capture is not waited for.
    static constexpr float OpponentTurnTimeout = 6.0f;
    // The final attack is over once no soldier has walked for this long.
    static constexpr float SettledTime = 1.0f;

protected:
    void OnDisable() override;

private:
    void OnFollowersStarted(int playerId);
    void OnEnvironmentPlayerIdChanged(int environmentId, int playerId, bool changed);
    void OnPlayerSelectionChanged(int count);
    void Subscribe();
    void Unsubscribe();
    void SetSwitches(bool ai, bool input, bool environments, bool followers);
    void SetAllSwitches(bool on) { SetSwitches(on, on, on, on); }
    void EnableInput();
    InGame::EnvironmentBase* BuildingOf(int playerId, std::size_t index) const;
    void StopSequence();

    engine::Routine EnableInputAfter(float seconds);
    engine::Routine OpponentsTurn();
    engine::Routine Stage2LeadIn();
    engine::Routine FinalAttack();
    engine::Routine TurretTutorial();
    engine::Routine BonusLevelTutorial();
    engine::Routine WaitForTouch(bool onlyNewTouch);

    bool _tutorialStarted = false;
    bool _stage1IsActive = false;
    bool _stage2IsActive = false;
    engine::Ref<InGame::Map> _currentMap;
    bool _waitForStage2 = false;
    Stage _stage = Stage::Idle;
    engine::RoutineId _routine = 0;
    engine::SubscriptionId _followersSubscription = 0;
    engine::SubscriptionId _ownerSubscription = 0;
    engine::SubscriptionId _selectionSubscription = 0;
};

}  // namespace Korvane::Managers
