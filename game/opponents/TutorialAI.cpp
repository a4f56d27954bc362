/*
 * Sends at most one attack per update for a whole side. One timer is shared by all its buildings;
 * once it has run out, they are tried in list order until one has a reachable target, and
 * restarting the timer ends the round. The strength values are copied from the settings at
 * construction, so later changes to the settings do not reach a running opponent.
 */
#include "game/opponents/TutorialAI.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"

namespace Korvane::InGame {

TutorialAI::TutorialAI(int playerId, const Data::TutorialAISettings& simpleAiSettings)
    : _currentTurretLevel(simpleAiSettings.TurretLevels()),
      _currentMagicTowerLevel(simpleAiSettings.MagicTowerLevels()),
      _currentCastleLevel(simpleAiSettings.BarracksLevels()),
      _castleUnitsPerSecond(simpleAiSettings.CastleUnitsPerSecond()),
      _castleMaxCapacity(simpleAiSettings.CastleMaxCapacity()),
      _playerId(playerId),
      _unitsPerSecondDiff(simpleAiSettings.UnitsPerSecondDif()) {}

void TutorialAI::UpdateAI(Map& map, const std::vector<EnvironmentBase*>& environments, float deltaTime,
                          int realPlayerEnvCount) {
    (void)realPlayerEnvCount;
    if (environments.empty()) return;
    // Starts at 0, so the very first update may already attack.
    if (_lastCaptureTimer > 0) _lastCaptureTimer -= deltaTime;
    engine::Random& random = engine::Random::Shared();
    for (EnvironmentBase* building : environments) {
        if (_lastCaptureTimer > 0) break;
        if (!building) continue;
        std::vector<EnvironmentWithPath> candidates = map.FindNodesForConquest(building, building->PlayerId());
        if (candidates.empty()) continue;
        // Stable, so targets at equal distance keep the order in which the map returned them.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const EnvironmentWithPath& a, const EnvironmentWithPath& b) {
                             return a.ResultPath.Length() < b.ResultPath.Length();
                         });
        const EnvironmentWithPath* chosen = &candidates.front();
        if (candidates.size() > 1) {
            // Each choice adds up to 0.5, and the second nearest target is taken once the sum
            // reaches 1. Draws of 0.4, 0.3 and 0.35 make 1.05, so the third choice takes it and
            // the sum restarts from 0.
            _conquestNotNearestEnv += random.Range(0.0f, 0.5f);
            if (_conquestNotNearestEnv >= 1.0f) {
                _conquestNotNearestEnv = 0.0f;
                chosen = &candidates[1];
            }
        }
        // Without a usable path the timer stays run out, so the next building gets its chance in
        // this same update.
        if (chosen->FinishNode && !chosen->ResultPath.Nodes().empty()) {
            if (auto* gameplay = Managers::GameplayManager::Instance())
                gameplay->Issue(
                    Order::Send(_playerId, {building->EnvironmentId()}, chosen->FinishNode->EnvironmentId()),
                    OrderStep::Opponent);
            _lastCaptureTimer = random.Range(MinMoveDelay, MaxMoveDelay);
        }
    }
}

}  // namespace Korvane::InGame
