#pragma once
// The computer opponent of ordinary levels. Each of its buildings decides on its own random
// clock whether to attack a foreign building (the nearest, now and then the second nearest,
// sparing the human while other targets exist) or to reinforce one of its own weaker
// buildings. It plays by the human's rules: it only gives Send orders, through the match
// driver's door (or the hook of PlayAsHuman). All
// opponents share one capture cool-down held by the match driver, so only one of them moves
// at a time. Its walking soldiers hop now and then, for the look.
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/battle/Order.h"
#include "game/opponents/AITimer.h"
#include "game/opponents/IGameAI.h"
#include "game/opponents/SimpleAiSettings.h"

namespace Korvane::InGame {

class TestFollower;

class SimpleAI : public IGameAI {
public:
    // Where the orders of a side played for the human go.
    using SendOrder = std::function<void(const Order& order)>;

    SimpleAI(int playerId, std::shared_ptr<const Data::SimpleAiSettings> simpleAiSettings, int currentCastleLevel,
             int currentTurretLevel, int currentMagicTowerLevel, int cannonTowerLevel, int shieldTowerLevel);

    int CurrentTurretLevel() const override { return _currentTurretLevel; }
    int CurrentMagicTowerLevel() const override { return _currentMagicTowerLevel; }
    int CurrentCastleLevel() const override { return _currentCastleLevel; }
    int CurrentCannonTowerLevel() const override { return _currentCannonTowerLevel; }
    int CurrentShieldTowerLevel() const override { return _currentShieldTowerLevel; }
    float CastleUnitsPerSecond() const override { return Settings().CastleUnitsPerSecond(); }
    float UnitsPerSecondDiff() const override { return Settings().UnitsPerSecondDiff(); }
    int CapacityDiff() const override { return Settings().CapacityDiff(); }
    float BaseUnitsPerSecondForNonBarracks() const override { return Settings().BaseUnitsPerSecondForNonBarracks(); }
    int CastleMaxCapacity() const override { return Settings().CastleMaxCapacity(); }
    int PlayerId() const override { return _playerId; }
    bool OnPause() const override { return _onPause; }
    void SetOnPause(bool pause) override { _onPause = pause; }
    void UpdateAI(Map& map, const std::vector<EnvironmentBase*>& environments, float deltaTime,
                  int realPlayerEnvCount) override;

    // The soldier-hop step of UpdateAI.
    void HandlePlayersJump(Map& map, float deltaTime);

    // Plays the human's side instead of an opponent's (the simulator's autoplay): its orders
    // go to `send`, which hands them to the door; it keeps a capture cool-down of its own
    // instead of the opponents' shared one, and it leaves the hops to the match driver, which
    // already hops the human's soldiers.
    void PlayAsHuman(SendOrder send);
    // Draws its decisions from `random` instead of the shared source (none: the shared one).
    // The window's autoplayer does, so the battle's draws, and a replay of it, stay the same.
    void SetRandom(engine::Random* random) { _random = random; }

    const Data::SimpleAiSettings& Settings() const;
    // The decision clocks of the buildings it owns, by building id.
    const std::map<int, AITimer>& Timers() const { return _timers; }

private:
    void Decide(Map& map, EnvironmentBase& building, AITimer& timer);
    float CaptureCooldown() const;
    void SetCaptureCooldown(float seconds);

    int _currentCastleLevel;
    int _currentTurretLevel;
    int _currentMagicTowerLevel;
    int _currentCannonTowerLevel;
    int _currentShieldTowerLevel;
    std::map<int, AITimer> _timers;
    int _playerId;
    std::shared_ptr<const Data::SimpleAiSettings> _settings;
    float _conquestNotNearestEnv = 0.0f;
    float _jumpTimer = 0.0f;
    engine::Ref<TestFollower> _lastJumpFollower;
    int _lastUnitsJumpCount = 0;
    bool _onPause = false;

    // Set only while playing the human's side.
    SendOrder _send;
    engine::Random* _random = nullptr;
    bool _ownCaptureCooldown = false;
    float _captureCooldown = 0.0f;
};

}  // namespace Korvane::InGame
