#pragma once
// Looks of the players by id: owner colours, building and soldier materials, soldier skins.
#include <memory>

#include "game/battle/PlayersInformation.h"
#include "game/common/Singleton.h"

namespace Korvane::Managers {

class PlayersManager : public Plumwick::Base::Singleton<PlayersManager> {
public:
    // The asset set on the manager, or else the first loaded players asset; none when neither.
    Data::PlayersInformation* PlayersInformation() const;
    void SetPlayersInformation(std::shared_ptr<Data::PlayersInformation> info) { _playersInformation = std::move(info); }

    // The first entry with that id; else the first entry with id 0; none when neither exists.
    const Data::PlayerInformation* GetPlayerInfoById(int playerId) const;
    // The first skin with that id, or none.
    const Data::PlayerHelmetSkinInformation* GetHelmetSkinInfoBySkinId(int skinId) const;
    // The soldier template of that skin, or none.
    const engine::Template* GetUnitTemplateBySkinId(int unitSkinId) const;
    // In that skin: the materials of the first entry for the player id, else of its first
    // entry; none for an unknown skin or a skin without entries.
    const Data::MaterialList* GetUnitMaterialByPlayerId(int playerId, int unitSkinId) const;

private:
    std::shared_ptr<Data::PlayersInformation> _playersInformation;
};

}  // namespace Korvane::Managers
