#pragma once
// The match driver. For now it holds the match constants, the computer opponents of the
// match and the per-player lookups the buildings, soldiers and level runtime read.
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "game/battle/GameplaySettings.h"
#include "game/common/EnvironmentType.h"
#include "game/common/Singleton.h"
#include "game/opponents/IGameAI.h"

namespace Korvane::Managers {

class GameplayManager : public Plumwick::Base::Singleton<GameplayManager> {
public:
    static constexpr float BonusLevelTime = 60.0f;

    // The settings set on the manager, else the first loaded settings asset, else the
    // defaults of a new asset; never none.
    const Data::GameplaySettings& GameplaySettings() const;
    void SetGameplaySettings(std::shared_ptr<Data::GameplaySettings> settings) { _gameplaySettings = std::move(settings); }

    // The computer opponents of the match, in creation order (owned here).
    const std::vector<std::unique_ptr<InGame::IGameAI>>& Ais() const { return _ais; }
    std::vector<std::unique_ptr<InGame::IGameAI>>& MutableAis() { return _ais; }
    // The first opponent playing that id, or none.
    InGame::IGameAI* FindAi(int playerId) const;

    // Per-player numbers. Ids 0 (nobody) and 1 (the human) and opponent ids without an
    // opponent in the match get the neutral values; an opponent answers for its own id.
    int GetEnvironmentLevelByPlayerId(int playerId, InGame::EnvironmentType type) const;
    int GetCastleBossMaxCapacityByPlayerId(int playerId) const;
    float GetCastleBossUnitsPerSecondByPlayerId(int playerId) const;
    float GetUnitsPerSecondDiffByPlayerId(int playerId) const;
    float GetDefaultUnitsPerSecondByPlayerId(int playerId) const;
    int GetCapacityDiff(int playerId) const;
    // The same for every id.
    float GetDecreaseUnitsPerSecond(int playerId) const;
    float GetDelayBetweenUnitsCreation(int playerId) const;
    // The human wears the helmet skin of the profile; everyone else skin 1.
    int GetUnitSkinId(int playerId) const;
    const engine::Template* GetUnitTemplate(int playerId) const;

protected:
    void OnAwake() override;

private:
    std::shared_ptr<Data::GameplaySettings> _gameplaySettings;
    std::vector<std::unique_ptr<InGame::IGameAI>> _ais;
};

}  // namespace Korvane::Managers
