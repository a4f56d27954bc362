/*
 * Turns one entry of the players file into a player's look. FromJson passes its colours and
 * materials through the shared readers, which report a bad value through the view it came from.
 * Optional keys that are absent leave the member defaults in place.
 */
#include "game/battle/PlayerInformation.h"

#include "engine/core/JsonView.h"

namespace Korvane::Data {

engine::Color PlayerInformation::ReadColor(const engine::JsonView& view) {
    engine::Color c;
    // The type is tested before get, which would throw the JSON library's own error on a number or
    // an object.
    if (!view.json().is_string() || !engine::Color::FromHex(view.json().get<std::string>().c_str(), c))
        view.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return c;
}

engine::MaterialPtr PlayerInformation::ReadMaterial(const engine::JsonView& view) {
    // Named after where it was authored, which is what a debugger or a screenshot log wants.
    if (view.json().is_string()) return engine::MakeMaterial(view.path(), ReadColor(view));
    if (!view.IsObject()) view.Fail("expected a material: a colour \"#rrggbb\" or an object with \"Color\"");
    view.RejectUnknownKeys({"Name", "Color", "Emission", "Unlit"});
    // Color uses the mandatory lookup, while a missing Name falls back to the path.
    auto m = engine::MakeMaterial(view.String("Name", view.path()), ReadColor(view["Color"]));
    if (auto e = view.Optional("Emission")) m->emission = ReadColor(*e);
    m->unlit = view.Bool("Unlit", false);
    return m;
}

MaterialList PlayerInformation::ReadMaterialList(const engine::JsonView& view) {
    MaterialList out;
    std::size_t n = view.Size();
    for (std::size_t i = 0; i < n; ++i) out.push_back(ReadMaterial(view.At(i)));
    return out;
}

PlayerInformation PlayerInformation::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"PlayerId", "EnvironmentColor", "MapProgressionColor", "BarracksMaterials",
                            "TurretMaterial", "MagicMaterials", "CannonMaterials", "BossTowerMaterials",
                            "GoldMineMaterials", "ShieldTowerMaterials", "KnightMaterial", "EnableDoorLight"});
    PlayerInformation p;
    auto id = view["PlayerId"];
    p._playerId = id.Int();
    if (p._playerId < 0) id.Fail(std::to_string(p._playerId) + " is not a player id (0 or more)");
    if (auto c = view.Optional("EnvironmentColor")) p._environmentColor = ReadColor(*c);
    // Set before the next key is read, so an entry with only EnvironmentColor "#ff0000" gets that
    // red for both, and one with neither stays white.
    p._mapProgressionColor = p._environmentColor;
    if (auto c = view.Optional("MapProgressionColor")) p._mapProgressionColor = ReadColor(*c);
    // Every kind falls back to the first barracks material, so a building can always be drawn.
    auto barracks = view["BarracksMaterials"];
    p._barracksMaterials = ReadMaterialList(barracks);
    // A present but empty list is refused too, since entry 0 is what the other kinds fall back to.
    if (p._barracksMaterials.empty()) barracks.Fail("needs at least one material");
    // The fallback is not filled in here: a kind without its key keeps an empty list, which a
    // reader has to check before indexing.
    if (auto v = view.Optional("TurretMaterial")) p._turretMaterial = ReadMaterialList(*v);
    if (auto v = view.Optional("MagicMaterials")) p._magicMaterials = ReadMaterialList(*v);
    if (auto v = view.Optional("CannonMaterials")) p._cannonMaterials = ReadMaterialList(*v);
    if (auto v = view.Optional("BossTowerMaterials")) p._bossTowerMaterials = ReadMaterialList(*v);
    if (auto v = view.Optional("GoldMineMaterials")) p._goldMineMaterials = ReadMaterialList(*v);
    if (auto v = view.Optional("ShieldTowerMaterials")) p._shieldTowerMaterials = ReadMaterialList(*v);
    if (auto v = view.Optional("KnightMaterial")) p._knightMaterial = ReadMaterial(*v);
    p._enableDoorLight = view.Bool("EnableDoorLight", true);
    return p;
}

}  // namespace Korvane::Data
