#pragma once
// The map skins (biomes) settings asset, in skin order. Skins are numbered 1, 2, 3, ... in
// the order they are listed: the biome progression steps through them by number.
//
//   { "Skins": [ { "SkinId": 1, "SkinName": "Meadow", "LevelMaterial": "#78b05c",
//                  "RoadMaterial": "#c9b48a", "RangeUIColor": "#ffffff59",
//                  "BackgroundColor": "#5f9448", "GroundDetails": [ <decoration set>, ... ] } ] }
//
// Materials are a colour or {"Name", "Color", "Emission", "Unlit"}; decoration sets are
// described in GroundDecorations.h.
#include <memory>
#include <string>
#include <vector>

#include "game/flow/SkinInformation.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

class MapSkinsDatabase {
public:
    std::vector<InGame::SkinInformation> Skins;

    // Throw engine::DataError.
    static MapSkinsDatabase FromJson(const engine::JsonView& view);
    static MapSkinsDatabase LoadFile(const std::string& file);
    // Loads a file and registers the result as a settings asset.
    static std::shared_ptr<MapSkinsDatabase> LoadAsset(const std::string& file);
};

}  // namespace Korvane::Data
