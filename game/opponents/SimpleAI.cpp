/*
 * Plays one player id by giving each of its buildings a clock and letting the building decide when
 * the clock runs out. UpdateAI is the per-frame entry: it drops the clocks of lost buildings,
 * starts new ones and calls Decide, which picks at most one target and sends one order. A cooldown
 * set after each order spaces the moves; it is kept in the gameplay manager unless PlayAsHuman has
 * given this instance its own. Without that private cooldown, UpdateAI also makes the player's
 * soldiers jump, one at a time.
 */
#include "game/opponents/SimpleAI.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"
#include "game/common/ArrayExtensions.h"

namespace Korvane::InGame {

namespace {

// Nearest first; equal lengths keep the order of the level.
void SortByLength(std::vector<EnvironmentWithPath>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const EnvironmentWithPath& a, const EnvironmentWithPath& b) {
                         return a.ResultPath.Length() < b.ResultPath.Length();
                     });
}

int OwnerOf(const EnvironmentWithPath& candidate) {
    return candidate.FinishNode ? candidate.FinishNode->PlayerId() : NobodyPlayerId;
}

int CapacityOf(const EnvironmentWithPath& candidate) {
    return candidate.FinishNode ? candidate.FinishNode->CurrentCapacity() : 0;
}

}  // namespace

SimpleAI::SimpleAI(int playerId, std::shared_ptr<const Data::SimpleAiSettings> simpleAiSettings, int currentCastleLevel,
                   int currentTurretLevel, int currentMagicTowerLevel, int cannonTowerLevel, int shieldTowerLevel)
    : _currentCastleLevel(currentCastleLevel),
      _currentTurretLevel(currentTurretLevel),
      _currentMagicTowerLevel(currentMagicTowerLevel),
      _currentCannonTowerLevel(cannonTowerLevel),
      _currentShieldTowerLevel(shieldTowerLevel),
      _playerId(playerId),
      _settings(std::move(simpleAiSettings)) {}

const Data::SimpleAiSettings& SimpleAI::Settings() const {
    static const Data::SimpleAiSettings defaults;
    return _settings ? *_settings : defaults;
}

void SimpleAI::PlayAsHuman(SendOrder send) {
    _send = std::move(send);
    _ownCaptureCooldown = true;
}

float SimpleAI::CaptureCooldown() const {
    if (_ownCaptureCooldown) return _captureCooldown;
    const auto* gameplay = Managers::GameplayManager::Instance();
    return gameplay ? gameplay->LastAiCaptureGlobalTimer() : 0.0f;
}

void SimpleAI::SetCaptureCooldown(float seconds) {
    if (_ownCaptureCooldown) _captureCooldown = seconds;
    else if (auto* gameplay = Managers::GameplayManager::Instance()) gameplay->SetLastAiCaptureGlobalTimer(seconds);
}

void SimpleAI::UpdateAI(Map& map, const std::vector<EnvironmentBase*>& environments, float deltaTime,
                        int realPlayerEnvCount) {
    (void)realPlayerEnvCount;
    if (_onPause || environments.empty()) return;
    // The human's soldiers are hopped by the match driver.
    if (!_ownCaptureCooldown) HandlePlayersJump(map, deltaTime);

    // A lost building forgets its clock; won back, it starts with a new one.
    std::erase_if(_timers, [&](const auto& entry) {
        return std::none_of(environments.begin(), environments.end(),
                            [&](const EnvironmentBase* b) { return b && b->EnvironmentId() == entry.first; });
    });

    engine::Random& random = _random ? *_random : engine::Random::Shared();
    const Data::SimpleAiSettings& settings = Settings();
    for (EnvironmentBase* building : environments) {
        if (!building || building->NotAllowToSendUnits()) continue;
        auto it = _timers.find(building->EnvironmentId());
        if (it == _timers.end()) {
            engine::Vec2 bounds = settings.MinMaxTimeForWaitingUntilCapturing();
            if (_timers.empty()) {
                // The opponent's very first move comes sooner (or after the set delay).
                const float delay = settings.DelayBeforeFirstUnitsCapturing();
                // Settings of 6 to 9 seconds give a first clock of 2 to 3; a set delay of 4 gives
                // 4.
                bounds = delay > 0 ? engine::Vec2{delay, delay} : engine::Vec2{bounds.x / 3.0f, bounds.y / 3.0f};
            }
            // A boss castle's first clock is half as long again, also after the shortening above:
            // 2 to 3 becomes 3 to 4.5. Decide does not repeat this for later waits.
            if (building->EnvironmentType() == EnvironmentType::CastleBoss) bounds = {bounds.x * 1.5f, bounds.y * 1.5f};
            AITimer timer;
            timer.Timer = random.Range(bounds.x, bounds.y);
            it = _timers.emplace(building->EnvironmentId(), timer).first;
        }
        AITimer& timer = it->second;
        // A sent order sets the cooldown, so the buildings after this one in the loop must wait.
        // Their clocks go on below zero, and they can decide as soon as the cooldown has run out.
        if (timer.Timer <= 0 && CaptureCooldown() <= 0) Decide(map, *building, timer);
        timer.Timer -= deltaTime;
    }
    if (_ownCaptureCooldown && _captureCooldown > 0) _captureCooldown -= deltaTime;
}

void SimpleAI::Decide(Map& map, EnvironmentBase& building, AITimer& timer) {
    engine::Random& random = _random ? *_random : engine::Random::Shared();
    const engine::Vec2 wait = Settings().MinMaxTimeForWaitingUntilCapturing();
    // Both values change before a target is sought, so a decision that finds nothing still waits a
    // full turn. From 0, the factor needs at most four decisions to reach 1.
    timer.ReinforceFactor += random.Range(0.25f, 0.5f);
    timer.Timer = random.Range(wait.x, wait.y);

    const int owner = building.PlayerId();
    std::vector<EnvironmentWithPath> candidates = map.FindNodesForConquest(&building, owner);
    SortByLength(candidates);
    // The human is spared while something else can be attacked, until two moves have passed.
    const bool otherTargets = std::any_of(candidates.begin(), candidates.end(),
                                          [](const EnvironmentWithPath& c) { return OwnerOf(c) != HumanPlayerId; });
    if (otherTargets && !timer.CanConquestRealPlayer())
        std::erase_if(candidates, [](const EnvironmentWithPath& c) { return OwnerOf(c) == HumanPlayerId; });

    bool reinforcement = false;
    // Help is weighed when the factor is full or nothing can be attacked. If the building is too
    // weak to help, the attack list is kept and the factor stays as it is for the next decision.
    if (timer.CanReinforce() || candidates.empty()) {
        std::vector<EnvironmentWithPath> own = map.FindNodesToReinforce(&building, owner);
        SortByLength(own);
        if (!own.empty()) {
            // With own buildings at 12 and 30 to help, one holding 20 sends soldiers and one
            // holding 10 does not.
            const int weakest = CapacityOf(*std::min_element(
                own.begin(), own.end(), [](const auto& a, const auto& b) { return CapacityOf(a) < CapacityOf(b); }));
            // Only a building at least as strong as the weakest one it could help sends help.
            if (building.CurrentCapacity() >= weakest) {
                reinforcement = true;
                candidates = std::move(own);
            }
        }
    }
    if (candidates.empty()) return;

    const EnvironmentWithPath* chosen = &candidates.front();
    if (reinforcement && candidates.size() > 1) {
        // The weakest; among equals the nearest (the list is sorted by length).
        chosen = &*std::min_element(candidates.begin(), candidates.end(),
                                    [](const auto& a, const auto& b) { return CapacityOf(a) < CapacityOf(b); });
    } else if (!reinforcement && candidates.size() > 1) {
        // Shared by all the opponent's buildings. It grows by at most 0.5 for each attack with a
        // choice of targets, so the second nearest is taken on the second such attack at the
        // earliest; then the count restarts.
        _conquestNotNearestEnv += random.Range(0.0f, 0.5f);
        if (_conquestNotNearestEnv >= 1.0f) {
            _conquestNotNearestEnv = 0.0f;
            chosen = &candidates[1];
        }
    }

    EnvironmentBase* target = chosen->FinishNode;
    if (!target || chosen->ResultPath.Nodes().empty()) return;
    const int targetOwner = target->PlayerId();
    const Order order = Order::Send(_playerId, {building.EnvironmentId()}, target->EnvironmentId());
    if (_send) _send(order);
    else if (auto* gameplay = Managers::GameplayManager::Instance()) gameplay->Issue(order, OrderStep::Opponent);
    SetCaptureCooldown(random.Range(1.5f, 2.0f));
    if (reinforcement) timer.ReinforceFactor = 0.0f;
    // An order to a target the human does not hold counts as a move, even a reinforcement. Two of
    // them bring the count to 2, and the human may be attacked again.
    if (targetOwner == HumanPlayerId) timer.MovesAfterRealPlayerConquest = 0;
    else ++timer.MovesAfterRealPlayerConquest;
}

void SimpleAI::HandlePlayersJump(Map& map, float deltaTime) {
    if (_jumpTimer > 0) {
        _jumpTimer -= deltaTime;
        return;
    }
    std::vector<TestFollower*> candidates;
    // The last jumper is left out, so the same soldier does not jump twice in a row.
    const TestFollower* last = _lastJumpFollower.get();
    for (TestFollower* f : map.CurrentFollowers())
        if (f && f->PlayerId() == _playerId && !f->Jumping() && f != last) candidates.push_back(f);
    engine::Random& random = _random ? *_random : engine::Random::Shared();
    if (!candidates.empty()) {
        // Soldiers jump in rounds of about a quarter of those available when the round starts: 12
        // give 3, 7 give 1, and 3 or fewer give 1.
        if (_lastUnitsJumpCount == 0)
            _lastUnitsJumpCount = candidates.size() > 3 ? static_cast<int>(candidates.size() / 4) : 1;
        TestFollower* chosen = *Plumwick::Base::ArrayExtensions::PopRandomElement(candidates, random);
        chosen->Jump();
        _lastJumpFollower = chosen;
        --_lastUnitsJumpCount;
    }
    // Gaps are short within a round and can reach 0.8 seconds between rounds. The timer is set
    // even when nobody could jump, so the followers are not searched every frame.
    _jumpTimer = _lastUnitsJumpCount > 0 ? random.Range(0.2f, 0.3f) : random.Range(0.3f, 0.8f);
}

}  // namespace Korvane::InGame
