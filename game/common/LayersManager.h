#pragma once
// The layer masks the physics queries of the match filter by, held in one scene singleton.
#include "game/common/GameLayers.h"
#include "game/common/Singleton.h"

namespace Korvane::Managers {

class LayersManager : public Plumwick::Base::Singleton<LayersManager> {
public:
    using LayerMask = Korvane::InGame::LayerMask;
    using GameLayers = Korvane::InGame::GameLayers;

    LayerMask EnvironmentChoosingMask =
        GameLayers::Mask(GameLayers::EnvironmentChoosing);                     // touch picking of buildings
    LayerMask EnvironmentHitMask = GameLayers::Mask(GameLayers::Environment);  // soldier–building contact
    LayerMask GroundMask = GameLayers::Mask(GameLayers::Ground);               // touch ray to the ground
    LayerMask UnitsMask = GameLayers::Mask(GameLayers::Units);                 // soldier–soldier contact
    LayerMask ShieldMask = GameLayers::Mask(GameLayers::Shield);               // soldier–shield contact
};

}  // namespace Korvane::Managers
