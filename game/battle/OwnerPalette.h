#pragma once
// How owners are told apart besides their usual colours, data/settings/owner_palette.json:
// the colour-blind-safe colours (the Okabe-Ito set, which stays apart for red-, green- and
// blue-weak eyes) that replace the players' usual ones when the player switches them on,
// and the mark every building label carries for its owner, so colour is never the only cue.
//
//   { "ColourBlind": [ { "PlayerId": 1, "Colour": "#0072b2", "MapProgressionColor": "#1f83bb",
//                        "Shades": ["#00649d", "#0072b2", "#2e8bc0"] }, ... ],
//     "Marks": [ { "PlayerId": 1, "Mark": "Circle" }, ... ] }
//
// Shades are the building materials by visual level (the last serves every higher level).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/WorldLabel.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

class PlayersInformation;

class OwnerPalette {
public:
    using Mark = engine::WorldLabel::MarkShape;

    struct OwnerColours {
        int PlayerId = 0;
        engine::Color Colour;               // labels, effects, charts
        engine::Color MapProgressionColor;  // the strength bar of a match
        std::vector<engine::Color> Shades;  // building materials by visual level
    };

    const std::vector<OwnerColours>& ColourBlind() const { return _colourBlind; }
    // The owner's mark; none for an owner the file does not list.
    Mark MarkFor(int playerId) const;

    // A copy of `players` in the colour-blind colours: every owner the palette lists gets its
    // colours on the labels, buildings and soldiers; whatever is not an owner colour (a golden
    // helmet) and owners it does not list stay as they are.
    PlayersInformation Recolour(const PlayersInformation& players) const;

    static OwnerPalette FromJson(const engine::JsonView& view);
    static OwnerPalette LoadFile(const std::string& file);
    static std::shared_ptr<OwnerPalette> LoadAsset(const std::string& file);
    static std::optional<std::string> TryLoadAsset(const std::string& file);
    static std::string DefaultFile();
    // The loaded palette, else the shipped file loaded on first use; none when that fails
    // (reported once).
    static const OwnerPalette* Shared();

private:
    std::vector<OwnerColours> _colourBlind;
    std::vector<std::pair<int, Mark>> _marks;
};

}  // namespace Korvane::Data
