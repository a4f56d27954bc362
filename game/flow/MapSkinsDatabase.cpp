/*
 * Turns the skins JSON into an ordered list of skins, checking it on the way. FromJson() walks the
 * entries, leaving colours and materials to PlayerInformation and ground details to
 * GroundDecorations. LoadFile() and LoadAsset() only pass the file name to the engine's data
 * loaders.
 */
#include "game/flow/MapSkinsDatabase.h"

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"
#include "game/battle/PlayerInformation.h"
#include "game/flow/GroundDecorations.h"

namespace Korvane::Data {

MapSkinsDatabase MapSkinsDatabase::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"Skins"});
    MapSkinsDatabase out;
    auto skins = view["Skins"];
    const std::size_t count = skins.Size();
    // Refused at load, because MapSkinManager::Skins() would pass over an empty loaded database
    // and quietly use its default skin.
    if (count == 0) skins.Fail("needs at least one skin");
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = skins.At(i);
        // Without this a misspelt optional key would go unnoticed and the skin would just keep the
        // default for it.
        entry.RejectUnknownKeys({"SkinId", "SkinName", "LevelMaterial", "RoadMaterial", "RangeUIColor",
                                 "BackgroundColor", "GroundDetails"});
        InGame::SkinInformation s;
        auto id = entry["SkinId"];
        // The entry at index 0 must say 1, the one at index 1 must say 2, and so on, which also
        // rules out zero and duplicates.
        s.SkinId = id.Int();
        // The progression hands out ids 1..count, so a gap would leave a biome unreachable.
        if (s.SkinId != static_cast<int>(i) + 1)
            id.Fail(std::to_string(s.SkinId) +
                    " is out of order: skins are numbered 1, 2, 3, ... as listed (expected " + std::to_string(i + 1) +
                    ")");
        s.SkinName = entry.String("SkinName", "Name");
        s.LevelMaterial = PlayerInformation::ReadMaterial(entry["LevelMaterial"]);
        // An absent optional key leaves the field as SkinInformation sets it: no road material, an
        // opaque white range colour, no background colour, no ground details.
        if (auto road = entry.Optional("RoadMaterial")) s.RoadMaterial = PlayerInformation::ReadMaterial(*road);
        if (auto range = entry.Optional("RangeUIColor")) s.RangeUIColor = PlayerInformation::ReadColor(*range);
        if (auto back = entry.Optional("BackgroundColor")) s.BackgroundColor = PlayerInformation::ReadColor(*back);
        if (auto details = entry.Optional("GroundDetails"))
            for (std::size_t d = 0; d < details->Size(); ++d)
                s.GroundDetails.push_back(InGame::GroundDecorations::FromJson(details->At(d)));
        out.Skins.push_back(std::move(s));
    }
    return out;
}

MapSkinsDatabase MapSkinsDatabase::LoadFile(const std::string& file) {
    return engine::LoadDataFile<MapSkinsDatabase>(file);
}

std::shared_ptr<MapSkinsDatabase> MapSkinsDatabase::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<MapSkinsDatabase>(file);
}

}  // namespace Korvane::Data
