#pragma once
// The helmet skin catalogue file: the shop's skins in display order, each with its rarity,
// shop picture and helmet look, read into the players asset's skin list.
//
//   { "HelmetSkins": [ { "Id": 1, "Name": "iron", "Rarity": "Common", "TextureInShop": "helmet_iron",
//       "Helmet": { "Shape": "round", "HelmetColor": "#9ea4ad", "PlumeColor": "#c0392b" },
//       "Materials": [ { "PlayerId": 1, "Materials": ["#3479ea", "#2f6fdb"] }, ... ] }, ... ] }
//
// Skin 1 is the starting skin and what every opponent wears, so it must exist and carry the
// soldier materials of every player; a skin without Materials wears skin 1's.
#include <string>
#include <vector>

#include "game/battle/PlayerHelmetSkinInformation.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

class PlayersInformation;

class HelmetSkinsCatalogue {
public:
    // Throw engine::DataError.
    static std::vector<PlayerHelmetSkinInformation> FromJson(const engine::JsonView& view);
    static std::vector<PlayerHelmetSkinInformation> LoadFile(const std::string& file);
    // Replaces the players asset's skins with the file's and gives each its soldier template.
    static void LoadInto(PlayersInformation& players, const std::string& file);
    // The file shipped with the game.
    static std::string DefaultFile();
};

}  // namespace Korvane::Data
