/*
 * Resolves player and skin ids to looks by searching one players asset in list order, and the
 * asset is picked afresh for each look-up. All look-ups go through PlayersInformation(), so a
 * switched palette or asset shows at the next call. Returned pointers reach into that asset or its
 * recoloured copy, so they hold only until the one they came from is replaced or its lists change.
 */
#include "game/battle/PlayersManager.h"

#include "game/battle/OwnerPalette.h"
#include "game/common/PlayerIds.h"
#include "game/common/SingletonAsset.h"

namespace Korvane::Managers {

Data::PlayersInformation* PlayersManager::UsualPlayersInformation() const {
    if (_playersInformation) return _playersInformation.get();
    return Plumwick::Base::SingletonAsset<Data::PlayersInformation>::Instance();
}

Data::PlayersInformation* PlayersManager::PlayersInformation() const {
    Data::PlayersInformation* usual = UsualPlayersInformation();
    if (!_colourBlindPalette || !usual) return usual;
    const Data::OwnerPalette* palette = Data::OwnerPalette::Shared();
    if (!palette) return usual;
    // The pointer comparison catches a change of the fallback asset, which does not pass through
    // SetPlayersInformation and so leaves the old copy standing.
    if (!_recoloured || _recolouredFrom != usual) {
        _recoloured = std::make_unique<Data::PlayersInformation>(palette->Recolour(*usual));
        _recolouredFrom = usual;
    }
    return _recoloured.get();
}

void PlayersManager::SetColourBlindPalette(bool on) {
    _colourBlindPalette = on;
    // Made again on the next look-up, from the players asset as it stands then.
    _recoloured.reset();
}

const Data::PlayerInformation* PlayersManager::GetPlayerInfoById(int playerId) const {
    const Data::PlayersInformation* info = PlayersInformation();
    if (!info) return nullptr;
    for (const auto& p : info->PlayersInfos())
        if (p.PlayerId() == playerId) return &p;
    // A second pass, because an id 0 entry listed early must not win over an exact match further
    // on: with ids 0 and 3, asking for 3 gives 3 and asking for 7 gives 0.
    for (const auto& p : info->PlayersInfos())
        if (p.PlayerId() == InGame::NobodyPlayerId) return &p;
    return nullptr;
}

const Data::PlayerHelmetSkinInformation* PlayersManager::GetHelmetSkinInfoBySkinId(int skinId) const {
    const Data::PlayersInformation* info = PlayersInformation();
    if (!info) return nullptr;
    for (const auto& s : info->PlayerHelmetSkinInfos())
        if (s.Id() == skinId) return &s;
    return nullptr;
}

const engine::Template* PlayersManager::GetUnitTemplateBySkinId(int unitSkinId) const {
    const auto* skin = GetHelmetSkinInfoBySkinId(unitSkinId);
    return skin ? &skin->UnitTemplate() : nullptr;
}

const Data::MaterialList* PlayersManager::GetUnitMaterialByPlayerId(int playerId, int unitSkinId) const {
    const auto* skin = GetHelmetSkinInfoBySkinId(unitSkinId);
    if (!skin || skin->Materials().empty()) return nullptr;
    for (const auto& m : skin->Materials())
        if (m.PlayerId == playerId) return &m.Materials;
    return &skin->Materials().front().Materials;
}

}  // namespace Korvane::Managers
