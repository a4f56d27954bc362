#include "game/battle/GameplayManager.h"

#include "game/battle/PlayersManager.h"
#include "game/common/SingletonAsset.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Managers {

using InGame::EnvironmentType;

void GameplayManager::OnAwake() { _ais.clear(); }

const Data::GameplaySettings& GameplayManager::GameplaySettings() const {
    if (_gameplaySettings) return *_gameplaySettings;
    if (const auto* loaded = Plumwick::Base::SingletonAsset<Data::GameplaySettings>::Instance()) return *loaded;
    static const Data::GameplaySettings defaults;
    return defaults;
}

InGame::IGameAI* GameplayManager::FindAi(int playerId) const {
    for (const auto& ai : _ais)
        if (ai && ai->PlayerId() == playerId) return ai.get();
    return nullptr;
}

int GameplayManager::GetEnvironmentLevelByPlayerId(int playerId, EnvironmentType type) const {
    const InGame::IGameAI* ai = playerId >= 2 ? FindAi(playerId) : nullptr;
    if (!ai) return 1;
    switch (type) {
        case EnvironmentType::Castle: return ai->CurrentCastleLevel();
        case EnvironmentType::Turret: return ai->CurrentTurretLevel();
        case EnvironmentType::MagicTower: return ai->CurrentMagicTowerLevel();
        case EnvironmentType::CannonTower: return ai->CurrentCannonTowerLevel();
        case EnvironmentType::ShieldTower: return ai->CurrentShieldTowerLevel();
        default: return 1;
    }
}

int GameplayManager::GetCastleBossMaxCapacityByPlayerId(int playerId) const {
    const InGame::IGameAI* ai = playerId >= 2 ? FindAi(playerId) : nullptr;
    return ai ? ai->CastleMaxCapacity() : 0;
}

float GameplayManager::GetCastleBossUnitsPerSecondByPlayerId(int playerId) const {
    const InGame::IGameAI* ai = playerId >= 2 ? FindAi(playerId) : nullptr;
    return ai ? ai->CastleUnitsPerSecond() : 1.0f;
}

float GameplayManager::GetUnitsPerSecondDiffByPlayerId(int playerId) const {
    const InGame::IGameAI* ai = playerId >= 2 ? FindAi(playerId) : nullptr;
    return ai ? ai->UnitsPerSecondDiff() : 0.0f;
}

float GameplayManager::GetDefaultUnitsPerSecondByPlayerId(int playerId) const {
    if (playerId == 0) return 0.0f;
    const InGame::IGameAI* ai = playerId >= 2 ? FindAi(playerId) : nullptr;
    return ai ? ai->BaseUnitsPerSecondForNonBarracks() : GameplaySettings().BaseUnitsPerSecondForNonBarracks;
}

int GameplayManager::GetCapacityDiff(int playerId) const {
    const InGame::IGameAI* ai = playerId >= 2 ? FindAi(playerId) : nullptr;
    return ai ? ai->CapacityDiff() : 0;
}

float GameplayManager::GetDecreaseUnitsPerSecond(int) const { return GameplaySettings().DecreasingPlayerUnitsPerSecond; }

float GameplayManager::GetDelayBetweenUnitsCreation(int) const { return GameplaySettings().DelayBetweenUnitsLine; }

int GameplayManager::GetUnitSkinId(int playerId) const {
    return playerId == 1 ? Data::PlayerData::Instance().CurrentHelmetSkin : 1;
}

const engine::Template* GameplayManager::GetUnitTemplate(int playerId) const {
    PlayersManager* players = PlayersManager::Instance();
    return players ? players->GetUnitTemplateBySkinId(GetUnitSkinId(playerId)) : nullptr;
}

}  // namespace Korvane::Managers
