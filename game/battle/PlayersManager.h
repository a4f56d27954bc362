#pragma once
// Looks of the players by id: owner colours, building and soldier materials, soldier skins.
#include <memory>

#include "game/battle/PlayersInformation.h"
#include "game/common/Singleton.h"

namespace Korvane::Managers {

class PlayersManager : public Plumwick::Base::Singleton<PlayersManager> {
public:
    // The asset set on the manager, or else the first loaded players asset; none when neither.
    // With the colour-blind palette on: a copy of it in that palette's colours.
    Data::PlayersInformation* PlayersInformation() const;
    void SetPlayersInformation(std::shared_ptr<Data::PlayersInformation> info) {
        _playersInformation = std::move(info);
        _recoloured.reset();
    }

    // The owners in the colour-blind-safe colours of Data::OwnerPalette (a device setting the
    // interface applies); buildings and soldiers made afterwards take them.
    void SetColourBlindPalette(bool on);
    bool ColourBlindPalette() const { return _colourBlindPalette; }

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
    Data::PlayersInformation* UsualPlayersInformation() const;

    std::shared_ptr<Data::PlayersInformation> _playersInformation;
    bool _colourBlindPalette = false;
    // The recoloured copy and the asset it was made from.
    mutable std::unique_ptr<Data::PlayersInformation> _recoloured;
    mutable const Data::PlayersInformation* _recolouredFrom = nullptr;
};

}  // namespace Korvane::Managers
