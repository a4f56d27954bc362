/*
 * Answers ownership questions from the profile and looks skins up in the catalogue held by the
 * players manager. Unlock and Equip change the profile in memory, then save it. Without a manager,
 * lookups give null or an empty list.
 */
#include "game/progress/HelmetSkins.h"

#include <algorithm>

#include "game/battle/PlayersManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Data {

bool HelmetSkins::IsUnlocked(int skinId) {
    const auto& owned = PlayerData::Instance().UnlockedHelmetSkins;
    return std::find(owned.begin(), owned.end(), skinId) != owned.end();
}

void HelmetSkins::Unlock(int skinId) {
    // The profile's own append has no duplicate check, so this return keeps an id from being
    // stored and announced twice.
    if (IsUnlocked(skinId)) return;
    PlayerData& data = PlayerData::Instance();
    data.UnlockHelmetSkin(skinId);
    data.Save();
}

void HelmetSkins::Equip(int skinId) {
    PlayerData& data = PlayerData::Instance();
    data.CurrentHelmetSkin = skinId;
    data.Save();
}

const PlayerHelmetSkinInformation* HelmetSkins::Find(int skinId) {
    const Managers::PlayersManager* players = Managers::PlayersManager::Instance();
    return players ? players->GetHelmetSkinInfoBySkinId(skinId) : nullptr;
}

std::vector<int> HelmetSkins::SkinIdsOfRarity(InGame::SkinRarity rarity) {
    std::vector<int> out;
    const Managers::PlayersManager* players = Managers::PlayersManager::Instance();
    const PlayersInformation* info = players ? players->PlayersInformation() : nullptr;
    if (!info) return out;
    for (const auto& skin : info->PlayerHelmetSkinInfos())
        if (skin.Rarity() == rarity) out.push_back(skin.Id());
    return out;
}

// With 1 and 3 owned, shown cards 1, 2, 3, 4 give 2, 4.
std::vector<int> HelmetSkins::LockedOf(const std::vector<int>& shownSkinIds) {
    std::vector<int> out;
    for (int id : shownSkinIds)
        if (!IsUnlocked(id)) out.push_back(id);
    return out;
}

}  // namespace Korvane::Data
