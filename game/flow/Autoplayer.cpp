#include "game/flow/Autoplayer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/flow/GameManager.h"
#include "game/opponents/SimpleAI.h"

namespace Korvane::Managers {

Autoplayer::Autoplayer() = default;
Autoplayer::~Autoplayer() = default;

Autoplayer* Autoplayer::In(engine::Scene& scene) {
    if (Autoplayer* found = scene.FindObjectOfType<Autoplayer>(true)) return found;
    auto* created = scene.CreateObject("Autoplayer")->AddComponent<Autoplayer>();
    created->SetEnabled(false);
    return created;
}

void Autoplayer::Update() {
    if (!GameplayManager::Exists()) return;
    GameplayManager* gameplay = GameplayManager::Instance();
    InGame::Map* map = gameplay ? gameplay->CurrentMap() : nullptr;
    if (!map || !gameplay->GameInProgress()) return;
    if (GameManager::Exists()) {
        const GameManager* game = GameManager::Instance();
        if (game && (game->FlowState() == GameFlowState::Pause || !game->UpdatePlayerInput)) return;
    }
    if (!_player || _map.get() != map) {
        // Upgrade levels of 1 and the default opponent settings, as the simulator's autoplay.
        _player =
            std::make_unique<InGame::SimpleAI>(InGame::HumanPlayerId, gameplay->DefaultAiSettings(), 1, 1, 1, 1, 1);
        // It decides at its own point of the frame, so its orders wait for the match's input
        // step, as a finger's would: a replay gives them again at the same place.
        _player->PlayAsHuman([this](const InGame::Order& order) {
            if (GameplayManager* match = GameplayManager::Instance()) match->Queue(order);
            ++_ordersSent;
        });
        _player->SetRandom(&_random);
        _map = map;
    }
    const std::vector<InGame::EnvironmentBase*> own = map->GetEnvironmentsForPlayerId(InGame::HumanPlayerId);
    _player->UpdateAI(*map, own, scene().time().deltaTime, static_cast<int>(own.size()));
}

}  // namespace Korvane::Managers
