#pragma once
// Ground decorations of the biomes: small scenery props (trees, rocks, flowers, dunes,
// cacti, snow piles, ...) built from primitive shapes, placed at authored spots around the
// battlefield. A decoration set is a template: one root with a child per prop.
//
// In the map skins file a set reads
//   { "Name": "MeadowA", "Props": [ { "Kind": "Tree", "Position": [-5.2, 8.0],
//       "Scale": 1.1, "Rotation": 30, "Colors": ["#6b4a2b", "#4f9a3a"] }, ... ] }
// Position is on the ground (x, z); Scale (default 1) and Rotation (degrees about the
// vertical, default 0) are optional; Colors, when given, replace the kind's colours in order.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
class JsonView;
}  // namespace engine

namespace Korvane::InGame {

struct GroundProp {
    std::string Kind;
    engine::Vec2 Position;
    float Scale = 1.0f;
    float Rotation = 0.0f;
    std::vector<engine::Color> Colors;
};

class GroundDecorations {
public:
    // The prop kinds, in the order the file's messages list them.
    static const std::vector<std::string>& Kinds();
    static bool IsKnownKind(const std::string& kind);
    // How many colours a kind takes (the length of its default palette).
    static std::size_t ColorCount(const std::string& kind);

    // A template building the whole set under a root named `name`.
    static engine::Template MakeTemplate(std::string name, std::vector<GroundProp> props);
    // Reads one set (throws engine::DataError).
    static engine::Template FromJson(const engine::JsonView& view);
    static GroundProp PropFromJson(const engine::JsonView& view);
};

}  // namespace Korvane::InGame
