#pragma once
// The scripted opponent of the tutorial level: it only attacks, always from the first of its
// buildings that has a target, one move every 2.5 to 3 seconds, with the fixed strength of
// the tutorial settings. The tutorial stops and starts it through the match's AI switch.
#include "game/opponents/IGameAI.h"
#include "game/opponents/TutorialAISettings.h"

namespace Korvane::InGame {

class TutorialAI : public IGameAI {
public:
    TutorialAI(int playerId, const Data::TutorialAISettings& simpleAiSettings);

    int CurrentTurretLevel() const override { return _currentTurretLevel; }
    int CurrentMagicTowerLevel() const override { return _currentMagicTowerLevel; }
    int CurrentCastleLevel() const override { return _currentCastleLevel; }
    // 0: the human's saved level of the kind.
    int CurrentCannonTowerLevel() const override { return 0; }
    int CurrentShieldTowerLevel() const override { return 0; }
    float CastleUnitsPerSecond() const override { return _castleUnitsPerSecond; }
    float UnitsPerSecondDiff() const override { return _unitsPerSecondDiff; }
    int CapacityDiff() const override { return 0; }
    float BaseUnitsPerSecondForNonBarracks() const override { return 0.0f; }
    int CastleMaxCapacity() const override { return _castleMaxCapacity; }
    int PlayerId() const override { return _playerId; }
    bool OnPause() const override { return _onPause; }
    void SetOnPause(bool pause) override { _onPause = pause; }
    void UpdateAI(Map& map, const std::vector<EnvironmentBase*>& environments, float deltaTime,
                  int realPlayerEnvCount) override;

    float LastCaptureTimer() const { return _lastCaptureTimer; }

    // Seconds between two moves.
    static constexpr float MinMoveDelay = 2.5f;
    static constexpr float MaxMoveDelay = 3.0f;

private:
    float _lastCaptureTimer = 0.0f;
    float _conquestNotNearestEnv = 0.0f;
    int _currentTurretLevel;
    int _currentMagicTowerLevel;
    int _currentCastleLevel;
    float _castleUnitsPerSecond;
    int _castleMaxCapacity;
    int _playerId;
    float _unitsPerSecondDiff;
    bool _onPause = false;
};

}  // namespace Korvane::InGame
