#pragma once
// The battlefield as the simulator prints it: every building (id, kind, owner, count,
// maximum) and every soldier on the roads (spawn number, owner, from, to, ground position
// rounded to a thousandth). A replay prints and compares the same shapes.
#include <nlohmann/json.hpp>

namespace Korvane::InGame {
class Map;
}

namespace Korvane::Sim {

struct MatchSnapshot {
    static nlohmann::ordered_json Buildings(InGame::Map& map);
    static nlohmann::ordered_json Soldiers(InGame::Map& map);
    // Times and positions are printed rounded, so the lines stay short and readable.
    static double Round(double v, double step);
};

}  // namespace Korvane::Sim
