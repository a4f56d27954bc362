/*
 * Builds one skin entry from its JSON object; only Id is required, and the other keys fall back to
 * defaults when absent.
 */
#include "game/battle/PlayerHelmetSkinInformation.h"

#include "engine/core/JsonView.h"

namespace Korvane::Data {

PlayerHelmetSkinInformation PlayerHelmetSkinInformation::FromJson(const engine::JsonView& view) {
    // Checked first, because a misspelt optional key would otherwise look absent and quietly take
    // its default.
    view.RejectUnknownKeys({"Id", "Name", "Rarity", "Materials", "UnitTemplate", "TextureInShop", "Helmet"});
    PlayerHelmetSkinInformation s;
    s._id = view["Id"].Int();
    s._name = view.String("Name", "");
    // A missing rarity stays Common, but an unrecognised word is an error.
    if (auto r = view.Optional("Rarity")) {
        std::string rarity = r->String();
        if (rarity == "Common") s._rarity = InGame::SkinRarity::Common;
        else if (rarity == "Epic") s._rarity = InGame::SkinRarity::Epic;
        else r->Fail("\"" + rarity + "\" is not a rarity (Common, Epic)");
    }
    auto materials = view.Optional("Materials");
    std::size_t n = materials ? materials->Size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto entry = materials->At(i);
        entry.RejectUnknownKeys({"PlayerId", "Materials"});
        MaterialsByPlayerId m;
        m.PlayerId = entry["PlayerId"].Int();
        // Uses the same list reader as the building materials, so both accept the same forms of
        // material.
        m.Materials = PlayerInformation::ReadMaterialList(entry["Materials"]);
        s._materials.push_back(std::move(m));
    }
    s._unitTemplate.name = view.String("UnitTemplate", "");
    s._textureInShop = view.String("TextureInShop", "");
    if (auto helmet = view.Optional("Helmet")) s._look = HelmetLook::FromJson(*helmet);
    return s;
}

}  // namespace Korvane::Data
