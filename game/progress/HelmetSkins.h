#pragma once
// Ownership and equipping of helmet skins, kept in the profile: a skin is owned when its id
// is in UnlockedHelmetSkins; the equipped one is CurrentHelmetSkin. Skin 1 is owned from
// the start. Each change is saved at once.
#include <vector>

#include "game/battle/PlayerHelmetSkinInformation.h"

namespace Korvane::Data {

class HelmetSkins {
public:
    static bool IsUnlocked(int skinId);
    // Adds the skin to the owned ones (announcing it) and saves; an owned skin is left alone.
    static void Unlock(int skinId);
    // Wears the skin and saves. Only owned skins are offered for this.
    static void Equip(int skinId);
    // The catalogue entry of a skin, or none.
    static const PlayerHelmetSkinInformation* Find(int skinId);
    // The catalogue's skins of one rarity (a shop page), in display order.
    static std::vector<int> SkinIdsOfRarity(InGame::SkinRarity rarity);
    // The skins of `shownSkinIds` not owned yet, in the same order: what a draw can win.
    static std::vector<int> LockedOf(const std::vector<int>& shownSkinIds);
};

}  // namespace Korvane::Data
