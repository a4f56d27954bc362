#pragma once
// A new level to start from, behind `siegeroads levels generate`: the graph made by the
// authoring operations (MapGraph::GenerateMap from a node count and a connection list, every
// road lined up between its nodes, one default building per node), its nodes laid out in the
// portrait field, written back as a level file. Also the writer that keeps level files in
// the shipped style: one node, road or building per line.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/battle/LevelFile.h"

namespace Korvane::Data {

class LevelGenerator {
public:
    // Where generated nodes go: inside the field with a margin for the buildings.
    static constexpr float LayoutHalfWidth = 4.0f;
    static constexpr float LayoutHalfDepth = 8.0f;
    // The default building of a generated node.
    static constexpr int DefaultCapacity = 10;

    // "1-2,2-3,3-1": pairs of 1-based node numbers. On a bad list returns empty and sets `error`.
    static std::vector<std::pair<int, int>> ParseConnections(const std::string& text, int nodes, std::string* error);

    // The level made from a node count and 1-based connections (valid ones; see ParseConnections).
    static InGame::LevelFile Generate(int nodes, const std::vector<std::pair<int, int>>& connections,
                                      int levelNumber = 1, const std::string& mapName = "Untitled");

    // Node positions on the ground (x, z): rows by road distance from node 1 at the bottom,
    // spread across the field, then eased apart so roads keep clear of other nodes.
    static std::vector<engine::Vec2> Layout(int nodes, const std::vector<std::pair<int, int>>& connections);

    // The level as a file, in the shipped style (ends with a newline).
    static std::string ToText(const InGame::LevelFile& level);
    static nlohmann::ordered_json ToJson(const InGame::LevelFile& level);
};

}  // namespace Korvane::Data
