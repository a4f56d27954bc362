#pragma once
// The game-flow singleton: the flow state and the four switches the match loop obeys, and
// the level bookkeeping the match driver reports results to.
#include <functional>
#include <vector>

#include "game/common/Singleton.h"
#include "game/flow/GameFlowState.h"

namespace Korvane::Managers {

class GameManager : public Plumwick::Base::Singleton<GameManager> {
public:
    GameFlowState FlowState() const { return _flowState; }
    void SetFlowState(GameFlowState state) { _flowState = state; }

    // Gates of the match loop (opponents, the human's input, buildings, soldiers).
    bool UpdateAI = true;
    bool UpdatePlayerInput = true;
    bool UpdateEnvironments = true;
    bool UpdateFollowers = true;

    bool TutorialStarted() const { return _tutorialStarted; }
    void SetTutorialStarted(bool started) { _tutorialStarted = started; }

    // Called by the match driver when a level ends: (win, false) for normal levels,
    // (true, true) for bonus levels.
    void OnMapCompleted(bool win, bool bonusLevel);

    // Listeners told after OnMapCompleted has done its bookkeeping (the simulator waits on it).
    using CompletionListener = std::function<void(bool win, bool bonusLevel)>;
    void AddCompletionListener(CompletionListener listener) { _completionListeners.push_back(std::move(listener)); }

private:
    GameFlowState _flowState = GameFlowState::Update;
    bool _tutorialStarted = false;
    std::vector<CompletionListener> _completionListeners;
};

}  // namespace Korvane::Managers
