/*
 * Turns the JSON skin list into checked entries and installs them in the players asset. Entries
 * are checked one by one, then those without materials are filled from the starting skin. Soldier
 * templates are bound last, once the new list is in place.
 */
#include "game/progress/HelmetSkinsCatalogue.h"

#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/SoldierTemplates.h"

namespace Korvane::Data {

std::vector<PlayerHelmetSkinInformation> HelmetSkinsCatalogue::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"HelmetSkins"});
    auto list = view["HelmetSkins"];
    const std::size_t count = list.Size();
    std::vector<PlayerHelmetSkinInformation> skins;
    std::vector<bool> hasMaterials;
    // An index equal to count means skin 1 has not been found yet.
    std::size_t start = count;
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = list.At(i);
        PlayerHelmetSkinInformation skin = PlayerHelmetSkinInformation::FromJson(entry);
        // 0 marks an empty shop card, so ids start at 1.
        if (skin.Id() < 1) entry["Id"].Fail(std::to_string(skin.Id()) + " is not a skin id (1 or more)");
        // Ids 1, 4, 4 fail at the third entry, naming HelmetSkins[1].
        for (std::size_t k = 0; k < skins.size(); ++k)
            if (skins[k].Id() == skin.Id())
                entry["Id"].Fail(std::to_string(skin.Id()) + " is already used by HelmetSkins[" + std::to_string(k) +
                                 "]");
        if (skin.Id() == 1) {
            start = i;
            if (skin.Materials().empty())
                entry.Fail("the starting skin (Id 1) needs Materials: every opponent's soldiers wear it");
        }
        // Must be read before the move below empties the skin.
        hasMaterials.push_back(!skin.Materials().empty());
        skins.push_back(std::move(skin));
    }
    if (start == count) list.Fail("needs the starting skin with Id 1");
    // Needs its own pass, since skin 1 may come late: with ids 3, 1, entry 0 copies from entry 1.
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (!hasMaterials[i]) skins[i].MutableMaterials() = skins[start].Materials();
    return skins;
}

std::vector<PlayerHelmetSkinInformation> HelmetSkinsCatalogue::LoadFile(const std::string& file) {
    return engine::LoadDataFile<HelmetSkinsCatalogue>(file);
}

void HelmetSkinsCatalogue::LoadInto(PlayersInformation& players, const std::string& file) {
    // Loaded in full first, so a file that throws leaves the asset's current skins untouched.
    std::vector<PlayerHelmetSkinInformation> skins = LoadFile(file);
    players.MutablePlayerHelmetSkinInfos() = std::move(skins);
    InGame::SoldierTemplates::BindSkinTemplates(players);
}

std::string HelmetSkinsCatalogue::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/helmet_skins.json"; }

}  // namespace Korvane::Data
