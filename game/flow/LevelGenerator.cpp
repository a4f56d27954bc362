/*
 * Turns a node count and a list of node pairs into a starting level, and turns a level into
 * readable JSON text. ParseConnections checks the typed list. Generate then runs the graph
 * operations on a temporary scene, takes node positions from Layout and copies the result into a
 * LevelFile as plain numbers. ToText renders what ToJson builds and decides only the line breaks.
 * Connections are 1-based in the parsing and layout input, while the indices written to the level
 * are 0-based. No state is kept between calls.
 */
#include "game/flow/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/common/PlayerIds.h"

namespace Korvane::Data {

namespace {

using engine::Vec2;
using InGame::LevelFile;

// Two decimals are plenty on the ground and keep the file readable.
double Tidy(float v) {
    // Widening to double before rounding makes 4.1f come out as 4.1 instead of 4.0999999. The
    // comparison also matches negative zero, so -0.004 is written as 0.0 and not as -0.0.
    double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r;
}

nlohmann::ordered_json Position(Vec2 p) { return nlohmann::ordered_json::array({Tidy(p.x), Tidy(p.y)}); }

// One line per value, with spaces after the separators.
std::string Compact(const nlohmann::ordered_json& value) {
    // Recurses through nested values. Dumping the key as a JSON value of its own gives it quotes
    // and escapes.
    if (value.is_object()) {
        std::string out = "{ ";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + Compact(item);
            first = false;
        }
        return out + " }";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Compact(value[i]);
        return out + "]";
    }
    return value.dump();
}

// Projects p onto the line through a and b, then clamps to the ends. With a = (0, 0), b = (4, 0)
// and p = (5, 1), t is 20 / 16 = 1.25 and becomes 1, so the closest point is (4, 0). A segment of
// almost no length counts as the point a, which avoids dividing by zero. `closest` is written
// unconditionally and must not be null.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b, Vec2* closest) {
    const Vec2 ab = b - a;
    const float len2 = ab.SqrLength();
    const float t = len2 > 1e-12f ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    *closest = a + ab * t;
    return Vec2::Distance(p, *closest);
}

}  // namespace

std::vector<std::pair<int, int>> LevelGenerator::ParseConnections(const std::string& text, int nodes,
                                                                  std::string* error) {
    std::vector<std::pair<int, int>> out;
    // Each failure goes through here, so pairs collected before the bad item are dropped and the
    // caller never sees half a list. `error` may be null.
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::vector<std::pair<int, int>>{};
    };
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        // The cast to unsigned char matters: isspace is undefined for negative char values.
        // Messages below quote the item with its spaces already gone.
        item.erase(std::remove_if(item.begin(), item.end(), [](unsigned char c) { return std::isspace(c); }),
                   item.end());
        // Stray commas are tolerated: "1-2,,2-3," reads as two connections.
        if (item.empty()) continue;
        const auto dash = item.find('-');
        int a = 0, b = 0;
        std::size_t usedA = 0, usedB = 0;
        try {
            // Thrown into the catch just below, so a missing dash, a non-number and a number too
            // big for int all give the same message.
            if (dash == std::string::npos) throw std::invalid_argument("no dash");
            a = std::stoi(item.substr(0, dash), &usedA);
            b = std::stoi(item.substr(dash + 1), &usedB);
        } catch (const std::exception&) {
            return fail("'" + item + "' is not a connection like 1-2");
        }
        // stoi stops quietly at the first character it can't use, so both halves must be consumed
        // whole. In "1-2x" the second half has two characters but only one is used, and the item
        // is refused.
        if (usedA != dash || usedB != item.size() - dash - 1)
            return fail("'" + item + "' is not a connection like 1-2");
        if (a < 1 || a > nodes || b < 1 || b > nodes)
            return fail("'" + item + "' names a node outside 1.." + std::to_string(nodes));
        if (a == b) return fail("'" + item + "' joins a node to itself");
        // Connections have no direction, so 2-1 after 1-2 is a repeat.
        for (const auto& [x, y] : out)
            if ((x == a && y == b) || (x == b && y == a)) return fail("'" + item + "' is listed twice");
        out.push_back({a, b});
    }
    // An empty result means failure to the caller, so a text without connections has to be
    // reported as one.
    if (out.empty()) return fail("no connections given");
    return out;
}

// Works in three passes: breadth-first search assigns rows, each row is spread across the field,
// and a relaxation loop then separates what is too close. It has no randomness, so the same input
// gives the same layout.
std::vector<Vec2> LevelGenerator::Layout(int nodes, const std::vector<std::pair<int, int>>& connections) {
    const std::size_t n = static_cast<std::size_t>(std::max(nodes, 0));
    std::vector<std::vector<std::size_t>> next(n);
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    for (auto [a, b] : connections) {
        // Pairs that are out of range or join a node to itself are skipped here, so the 0-based
        // indices used from now on are valid for the vectors of size n.
        if (a < 1 || b < 1 || static_cast<std::size_t>(a) > n || static_cast<std::size_t>(b) > n || a == b) continue;
        edges.push_back({static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - 1)});
        next[edges.back().first].push_back(edges.back().second);
        next[edges.back().second].push_back(edges.back().first);
    }

    // Rows by road distance from node 1; a part not joined to it starts the next row.
    std::vector<int> row(n, -1);
    int rows = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (row[start] >= 0) continue;
        // The vector serves as the queue and is walked by index, because push_back may reallocate
        // it during the loop. Afterwards it still holds the whole connected part, which the row
        // count below needs.
        std::vector<std::size_t> queue{start};
        row[start] = rows;
        for (std::size_t q = 0; q < queue.size(); ++q)
            for (std::size_t m : next[queue[q]])
                if (row[m] < 0) {
                    row[m] = row[queue[q]] + 1;
                    queue.push_back(m);
                }
        // Raised only after the whole part is placed. With 1-2, 2-3 and 4-5, the first part takes
        // rows 0 to 2 and node 4 starts row 3.
        for (std::size_t i : queue) rows = std::max(rows, row[i] + 1);
    }

    std::vector<Vec2> at(n);
    std::vector<float> order(n, 0.0f);
    // Rows must be filled from the bottom up, since ordering a row reads the x positions already
    // given to the row below.
    for (int r = 0; r < rows; ++r) {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < n; ++i)
            if (row[i] == r) members.push_back(i);
        // Across the row in the order of the neighbours below, so roads cross less.
        for (std::size_t i : members) {
            float sum = 0;
            int count = 0;
            for (std::size_t m : next[i])
                if (row[m] == r - 1) {
                    sum += at[m].x;
                    ++count;
                }
            // Only the starting node of a connected part has no neighbour below, and it is alone
            // in its row, so the index fallback never competes with averaged x values.
            order[i] = count ? sum / static_cast<float>(count) : static_cast<float>(i);
        }
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
        // Three rows land at -8, 0 and 8. A single row goes to the middle, which also avoids
        // dividing by rows - 1 = 0.
        const float z = rows == 1 ? 0.0f
                                  : -LayoutHalfDepth +
                                        2.0f * LayoutHalfDepth * static_cast<float>(r) / static_cast<float>(rows - 1);
        for (std::size_t k = 0; k < members.size(); ++k) {
            // Each node sits in the middle of an equal slot: two nodes get x = -2 and 2, not the
            // field's edges.
            const float x = members.size() == 1
                                ? 0.0f
                                : -LayoutHalfWidth + 2.0f * LayoutHalfWidth * (static_cast<float>(k) + 0.5f) /
                                                         static_cast<float>(members.size());
            at[members[k]] = {x, z};
        }
    }

    // Ease apart: nodes push each other off, and off roads they are not on.
    const float spacing = 2.6f, clearance = 1.8f;
    // Pushes are summed from unchanged positions and applied together, so node order doesn't
    // affect a step. Two nodes 2.0 apart lack 0.6, so each is pushed 0.3 and moves half of that,
    // leaving a gap of 2.3. The step limit ends layouts too crowded to settle.
    for (int step = 0; step < 300; ++step) {
        std::vector<Vec2> push(n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                Vec2 d = at[i] - at[j];
                float len = d.Length();
                if (len >= spacing) continue;
                // Nodes on the same spot have no direction between them, so they are parted along
                // x.
                Vec2 dir = len > 1e-4f ? d / len : Vec2{1.0f, 0.0f};
                push[i] += dir * ((spacing - len) * 0.5f);
                push[j] -= dir * ((spacing - len) * 0.5f);
            }
        for (std::size_t i = 0; i < n; ++i)
            for (auto [a, b] : edges) {
                if (i == a || i == b) continue;
                Vec2 closest;
                float len = DistanceToSegment(at[i], at[a], at[b], &closest);
                if (len >= clearance) continue;
                Vec2 away = at[i] - closest;
                // A node lying on the road is pushed at right angles to it. Only this node moves,
                // and the road's ends get no counter-push.
                Vec2 dir = len > 1e-4f ? away / len : Vec2{-(at[b] - at[a]).y, (at[b] - at[a]).x}.Normalized();
                push[i] += dir * ((clearance - len) * 0.5f);
            }
        float moved = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 p = at[i] + push[i] * 0.5f;
            p.x = std::clamp(p.x, -LayoutHalfWidth, LayoutHalfWidth);
            p.y = std::clamp(p.y, -LayoutHalfDepth, LayoutHalfDepth);
            // Measured after clamping, so a node held against the field's edge counts as still and
            // doesn't keep the loop running.
            moved = std::max(moved, Vec2::Distance(p, at[i]));
            at[i] = p;
        }
        if (moved < 1e-3f) break;
    }
    // Rounding to tenths comes last and may shave a little off the gaps. The limits 4.0 and 8.0
    // are themselves whole tenths, so no node is rounded out of the field.
    for (auto& p : at)
        p = {static_cast<float>(std::round(p.x * 10.0f) / 10.0f), static_cast<float>(std::round(p.y * 10.0f) / 10.0f)};
    return at;
}

LevelFile LevelGenerator::Generate(int nodes, const std::vector<std::pair<int, int>>& connections, int levelNumber,
                                   const std::string& mapName) {
    // The editor's operations on a scratch scene; the file is read back from the objects.
    engine::Scene scene;
    engine::GameObject* root = scene.CreateObject("New Level");
    auto* graph = root->AddComponent<InGame::MapGraph>();
    std::vector<int> buildingNodes;
    InGame::MapGraph::GenerationHooks hooks;
    // Only notes which nodes get a building. The entries themselves are written straight into the
    // level further down.
    hooks.GenerateEnvironments = [&](InGame::MapGraph& g) {
        for (std::size_t i = 0; i < g.Nodes().size(); ++i) buildingNodes.push_back(static_cast<int>(i));
    };
    graph->GenerateMap(nodes, connections, hooks);

    const std::vector<Vec2> layout = Layout(nodes, connections);
    // The file refers to nodes by index, the graph by pointer. The map must be complete before
    // connections and roads are read, because operator[] would enter an unknown node as 0.
    std::map<const InGame::MapNode*, int> indexOf;
    for (std::size_t i = 0; i < graph->Nodes().size(); ++i) {
        InGame::MapNode* node = graph->Nodes()[i];
        node->transform().SetPosition({layout[i].x, 0.0f, layout[i].y});
        indexOf[node] = static_cast<int>(i);
    }

    LevelFile level;
    level.LevelNumber = levelNumber;
    level.MapName = mapName;
    for (InGame::MapNode* node : graph->Nodes()) {
        LevelFile::Node n;
        n.Position = {node->Position().x, node->Position().z};
        for (InGame::MapNode* other : node->Connections()) n.Connections.push_back(indexOf[other]);
        level.Nodes.push_back(std::move(n));
    }
    for (const auto& ref : graph->Roads()) {
        InGame::MapRoad* road = ref.get();
        // Positions are final by now, which matters because the points are lined up from the
        // nodes.
        if (!road) continue;
        // Three points in a line: a straight road with a handle in the middle to bend it by.
        road->CreatePointsAndLineup(3);
        LevelFile::Road r;
        r.Node1 = indexOf[road->Node1()];
        r.Node2 = indexOf[road->Node2()];
        for (const auto& point : road->RoadPoints())
            if (point) r.Points.push_back({point->transform().position().x, point->transform().position().z});
        r.AutoGenerated = true;
        level.Roads.push_back(std::move(r));
    }
    for (int node : buildingNodes) {
        LevelFile::Environment e;
        e.Type = InGame::EnvironmentType::Castle;
        e.Node = node;
        e.PlayerIdOnStart = InGame::NobodyPlayerId;
        e.CapacityOnStart = DefaultCapacity;
        level.Environments.push_back(e);
    }
    return level;
}

// The JSON type keeps insertion order, so the order of assignments here is the order of keys in
// the file.
nlohmann::ordered_json LevelGenerator::ToJson(const LevelFile& level) {
    static const char* const tutorials[] = {"None", "TurretTutorial", "BonusLevelTutorial"};
    nlohmann::ordered_json out;
    out["format"] = level.Format;
    out["levelNumber"] = level.LevelNumber;
    out["mapName"] = level.MapName;
    out["bossLevel"] = level.BossLevel;
    out["inRandomRotation"] = level.InRandomRotation;
    out["reward"] = level.Reward;
    out["bonusLevel"] = level.BonusLevel;
    out["disableCompletion"] = level.DisableCompletion;
    const int tutorial = static_cast<int>(level.TutorialInMap);
    // A value outside the table is written as "None" instead of reading past its end.
    out["tutorialInMap"] = tutorials[tutorial >= 0 && tutorial < 3 ? tutorial : 0];
    if (!level.AiSettings.empty()) out["aiSettings"] = level.AiSettings;
    if (!level.BossLevelSprite.empty()) out["bossLevelSprite"] = level.BossLevelSprite;
    // Set explicitly so that a level without nodes writes [] and not null. The same goes for roads
    // and environments.
    out["nodes"] = nlohmann::ordered_json::array();
    for (const auto& node : level.Nodes)
        out["nodes"].push_back({{"position", Position(node.Position)}, {"connections", node.Connections}});
    out["roads"] = nlohmann::ordered_json::array();
    for (const auto& road : level.Roads) {
        nlohmann::ordered_json r{{"node1", road.Node1}, {"node2", road.Node2}};
        if (!road.Points.empty()) {
            r["points"] = nlohmann::ordered_json::array();
            for (auto p : road.Points) r["points"].push_back(Position(p));
        }
        if (road.AutoGenerated) r["autoGenerated"] = true;
        // Tests whether a width is present, not its value, so a width of 0 is still written.
        if (road.RoadWidth) r["roadWidth"] = Tidy(*road.RoadWidth);
        if (road.MinVertexDistance) r["minVertexDistance"] = Tidy(*road.MinVertexDistance);
        out["roads"].push_back(std::move(r));
    }
    out["environments"] = nlohmann::ordered_json::array();
    for (const auto& env : level.Environments) {
        nlohmann::ordered_json e{{"type", std::string(InGame::ToString(env.Type))},
                                 {"node", env.Node},
                                 {"playerIdOnStart", env.PlayerIdOnStart},
                                 {"capacityOnStart", env.CapacityOnStart},
                                 {"notAllowToSendUnits", env.NotAllowToSendUnits}};
        if (env.Rotation) e["rotation"] = Tidy(*env.Rotation);
        out["environments"].push_back(std::move(e));
    }
    return out;
}

// Non-empty top-level arrays get one element per line, and everything else, including an empty
// array, stays on its key's line.
std::string LevelGenerator::ToText(const LevelFile& level) {
    // Needs a name: items() only refers to the object, and a temporary would be gone before the
    // loop ran.
    const nlohmann::ordered_json json = ToJson(level);
    std::string out = "{\n";
    std::size_t index = 0;
    for (const auto& [key, value] : json.items()) {
        out += "  " + nlohmann::ordered_json(key).dump() + ": ";
        if (value.is_array() && !value.empty()) {
            out += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i)
                out += "    " + Compact(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += Compact(value);
        }
        // Counts keys as they are written, so the last one gets no comma.
        out += ++index < json.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

}  // namespace Korvane::Data
