/*
 * Reads a level from JSON into plain records and turns such records into a graph of scene objects.
 * FromJson checks as it reads: nodes come first, because roads and buildings refer to them by
 * zero-based index and road ends are compared with their positions. A problem is raised on the
 * view of the offending value and leaves as an engine::DataError, which TryLoad turns into a log
 * line and an empty result. BuildGraph works from the records alone and checks indices again,
 * since records can also be made in code.
 */
#include "game/battle/LevelFile.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/battle/RoadCreator.h"
#include "game/common/PlayerIds.h"

namespace Korvane::InGame {

namespace {

std::string Point(engine::Vec2 p) {
    return "(" + engine::NumberRange::Format(p.x) + ", " + engine::NumberRange::Format(p.y) + ")";
}

// The second number is the ground's z, kept in the y of a Vec2: [3, -2] is stored as x = 3, y = -2
// and later placed at (3, 0, -2).
engine::Vec2 ReadPosition(const engine::JsonView& view) {
    if (!view.IsArray() || view.Size() != 2) view.Fail("expected [x, z]");
    return {view.At(0).Float(), view.At(1).Float()};
}

// The negative test has to come before the cast, which would turn -1 into a huge unsigned number.
// The message relies on nodeCount being at least 1, or nodeCount - 1 would wrap; FromJson refuses
// an empty node list before calling this. With 5 nodes the accepted range is 0..4.
int ReadNodeIndex(const engine::JsonView& view, std::size_t nodeCount) {
    int index = view.Int();
    if (index < 0 || static_cast<std::size_t>(index) >= nodeCount)
        view.Fail(std::to_string(index) + " is not a node index (0.." + std::to_string(nodeCount - 1) + ")");
    return index;
}

constexpr engine::NumberRange kNotNegative = engine::NumberRange::AtLeast(0);
constexpr engine::NumberRange kPositive = engine::NumberRange::Above(0);

InGame::TutorialInMap ReadTutorial(const engine::JsonView& view) {
    std::string name = view.String();
    // The place in this array is cast straight to the enum, so the order must match the enum's
    // values: "TurretTutorial" gives 1.
    static const char* const names[] = {"None", "TurretTutorial", "BonusLevelTutorial"};
    for (int i = 0; i < 3; ++i)
        if (name == names[i]) return static_cast<InGame::TutorialInMap>(i);
    view.Fail("\"" + name + "\" is not one of None, TurretTutorial, BonusLevelTutorial");
}

EnvironmentType ReadEnvironmentType(const engine::JsonView& view) {
    std::string name = view.String();
    if (auto type = EnvironmentTypeFromString(name)) return *type;
    std::string kinds;
    // Lists the enum values 1 to 7 for the message; a kind added beyond 7 needs this bound raised
    // to be named here.
    for (int i = 1; i <= 7; ++i) kinds += (i > 1 ? ", " : "") + std::string(ToString(static_cast<EnvironmentType>(i)));
    view.Fail("\"" + name + "\" is not a building kind (" + kinds + ")");
}

std::string TooMany(std::size_t count, std::size_t limit, const char* what) {
    return std::to_string(count) + " " + what + " are more than a level may hold (" + std::to_string(limit) + ")";
}

// Compares a road's end point with the node it should touch. A gap equal to the tolerance still
// passes; the error is raised on the point, not on the node.
void CheckRoadEnd(const engine::JsonView& point, engine::Vec2 at, int node, engine::Vec2 nodePosition) {
    if (engine::Vec2::Distance(at, nodePosition) > LevelFile::RoadEndTolerance)
        point.Fail(Point(at) + " is not at node " + std::to_string(node) + " " + Point(nodePosition));
}

}  // namespace

LevelFile LevelFile::FromJson(const engine::JsonView& root) {
    root.RejectUnknownKeys({"format", "levelNumber", "mapName", "bossLevel", "inRandomRotation", "reward", "bonusLevel",
                            "disableCompletion", "tutorialInMap", "aiSettings", "bossLevelSprite", "nodes", "roads",
                            "environments"});
    LevelFile level;
    // The format, the level number and the nodes are read without a fallback, unlike the other
    // top-level members.
    auto format = root["format"];
    level.Format = format.Int();
    if (level.Format != CurrentFormat)
        format.Fail("format " + std::to_string(level.Format) + " is not supported (expected " +
                    std::to_string(CurrentFormat) + ")");
    level.LevelNumber = root["levelNumber"].Int(kNotNegative);
    level.MapName = root.String("mapName", "");
    level.BossLevel = root.Bool("bossLevel", false);
    level.InRandomRotation = root.Bool("inRandomRotation", true);
    level.Reward = root.Int("reward", level.Reward, kNotNegative);
    level.BonusLevel = root.Bool("bonusLevel", false);
    level.DisableCompletion = root.Bool("disableCompletion", false);
    if (auto tutorial = root.Optional("tutorialInMap")) level.TutorialInMap = ReadTutorial(*tutorial);
    level.AiSettings = root.String("aiSettings", "");
    level.BossLevelSprite = root.String("bossLevelSprite", "");

    auto nodes = root["nodes"];
    const std::size_t nodeCount = nodes.Size();
    if (nodeCount == 0) nodes.Fail("a level needs at least one node");
    // Checked before the loop, so an oversized list is refused without reading its entries.
    if (nodeCount > MaxNodes) nodes.Fail(TooMany(nodeCount, MaxNodes, "nodes"));
    for (std::size_t i = 0; i < nodeCount; ++i) {
        auto node = nodes.At(i);
        node.RejectUnknownKeys({"position", "connections"});
        Node n;
        n.Position = ReadPosition(node["position"]);
        if (auto connections = node.Optional("connections")) {
            // A valid list names at most nodeCount - 1 others, as repeats and the node itself are
            // refused below; this bound stops a longer one early.
            if (connections->Size() > nodeCount)
                connections->Fail(TooMany(connections->Size(), nodeCount, "connections"));
            std::unordered_set<int> listed;
            for (std::size_t c = 0; c < connections->Size(); ++c) {
                auto entry = connections->At(c);
                // Checked against the final node count, not the nodes read so far, so node 0 may
                // list node 4 before node 4 has been read.
                int index = ReadNodeIndex(entry, nodeCount);
                if (static_cast<std::size_t>(index) == i) entry.Fail("a node cannot connect to itself");
                if (!listed.insert(index).second) entry.Fail(std::to_string(index) + " is already listed");
                // Only the direction written in the file is stored; the reverse link is not added
                // here or in BuildGraph.
                n.Connections.push_back(index);
            }
        }
        level.Nodes.push_back(std::move(n));
    }

    if (auto roads = root.Optional("roads")) {
        if (roads->Size() > MaxRoads) roads->Fail(TooMany(roads->Size(), MaxRoads, "roads"));
        for (std::size_t i = 0; i < roads->Size(); ++i) {
            auto road = roads->At(i);
            road.RejectUnknownKeys({"node1", "node2", "points", "autoGenerated", "roadWidth", "minVertexDistance"});
            Road r;
            r.Node1 = ReadNodeIndex(road["node1"], nodeCount);
            // The view is kept so that a road from a node to itself is reported at its second end.
            auto node2 = road["node2"];
            r.Node2 = ReadNodeIndex(node2, nodeCount);
            if (r.Node1 == r.Node2) node2.Fail("a road must join two different nodes");
            if (auto points = road.Optional("points")) {
                std::size_t count = points->Size();
                if (count < 2) points->Fail("a road needs at least two points");
                if (count > MaxPointsPerRoad) points->Fail(TooMany(count, MaxPointsPerRoad, "points"));
                for (std::size_t p = 0; p < count; ++p) r.Points.push_back(ReadPosition(points->At(p)));
                // Points must run from Node1 to Node2. The same points in reverse order are
                // refused, unless both nodes lie within the tolerance of each other's end.
                CheckRoadEnd(points->At(0), r.Points.front(), r.Node1,
                             level.Nodes[static_cast<std::size_t>(r.Node1)].Position);
                CheckRoadEnd(points->At(count - 1), r.Points.back(), r.Node2,
                             level.Nodes[static_cast<std::size_t>(r.Node2)].Position);
            }
            r.AutoGenerated = road.Bool("autoGenerated", false);
            // Width and spacing stay unset when absent, so BuildGraph can tell "not given" from a
            // given value.
            if (auto width = road.Optional("roadWidth")) r.RoadWidth = width->Float(kPositive);
            if (auto spacing = road.Optional("minVertexDistance")) r.MinVertexDistance = spacing->Float(kPositive);
            level.Roads.push_back(std::move(r));
        }
    }

    if (auto environments = root.Optional("environments")) {
        if (environments->Size() > MaxEnvironments)
            environments->Fail(TooMany(environments->Size(), MaxEnvironments, "buildings"));
        // The first building standing on each node, by index.
        std::unordered_map<int, std::size_t> onNode;
        for (std::size_t i = 0; i < environments->Size(); ++i) {
            auto env = environments->At(i);
            env.RejectUnknownKeys(
                {"type", "node", "playerIdOnStart", "capacityOnStart", "notAllowToSendUnits", "rotation"});
            Environment e;
            e.Type = ReadEnvironmentType(env["type"]);
            auto node = env["node"];
            // The index is validated before it becomes a key in onNode. The emplace below keeps
            // the earlier entry on a repeat, so the message can name the first building: if
            // environments[0] and environments[2] both use node 1, the error on the latter names
            // environments[0].
            e.Node = ReadNodeIndex(node, nodeCount);
            // Only the first building on a node counts for the routes; a second is a mistake.
            if (auto [at, added] = onNode.emplace(e.Node, i); !added)
                node.Fail("node " + std::to_string(e.Node) + " already holds environments[" +
                          std::to_string(at->second) + "]");
            // The lowest owner accepted is the id for nobody, so a building may start without an
            // owner.
            e.PlayerIdOnStart =
                env.Int("playerIdOnStart", e.PlayerIdOnStart, engine::NumberRange::AtLeast(NobodyPlayerId));
            e.CapacityOnStart = env.Int("capacityOnStart", e.CapacityOnStart, kNotNegative);
            e.NotAllowToSendUnits = env.Bool("notAllowToSendUnits", false);
            if (auto rotation = env.Optional("rotation")) e.Rotation = rotation->Float();
            level.Environments.push_back(e);
        }
    }
    return level;
}

// The parsed JSON is a local that outlives the view reading it; the returned level holds its own
// copies. The file name goes into the view for its error messages.
LevelFile LevelFile::Load(const std::string& file) {
    nlohmann::json json = engine::JsonView::ParseFile(file, MaxFileBytes);
    return FromJson(engine::JsonView(json, file));
}

// Catches engine::DataError only; other exceptions pass through. The error text is written on
// failure alone, so a caller's string keeps its old content after a successful load.
std::optional<LevelFile> LevelFile::TryLoad(const std::string& file, std::string* error) {
    try {
        return Load(file);
    } catch (const engine::DataError& e) {
        engine::Log::Error(e.what());
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Uses the level's MapGraph if it has one, else adds it. Nodes are all created in a first pass,
// because a connection or a road may point to any of them; connections and roads follow in passes
// of their own.
MapGraph* LevelFile::BuildGraph(engine::Scene& scene, engine::GameObject& level, const LevelFile& file) {
    MapGraph* graph = level.GetComponent<MapGraph>();
    if (!graph) graph = level.AddComponent<MapGraph>();
    engine::Transform* root = &scene.CreateObject("Graph", &level.transform())->transform();

    std::vector<MapNode*> nodes;
    for (std::size_t i = 0; i < file.Nodes.size(); ++i) {
        // Object names count from 1 while file indices count from 0: nodes[0] becomes "Node 1".
        engine::GameObject* object = scene.CreateObject("Node " + std::to_string(i + 1), root);
        object->transform().SetLocalPosition({file.Nodes[i].Position.x, 0.0f, file.Nodes[i].Position.y});
        nodes.push_back(object->AddComponent<MapNode>());
        graph->AddNode(nodes.back());
    }
    auto nodeAt = [&](int index) -> MapNode* {
        return index >= 0 && static_cast<std::size_t>(index) < nodes.size() ? nodes[static_cast<std::size_t>(index)]
                                                                            : nullptr;
    };
    // Records made in code skip the file checks; a bad index is reported and left out.
    auto badIndex = [](const std::string& what, int index) {
        engine::Log::Error("LevelFile.BuildGraph: " + what + ": " + std::to_string(index) + " is not a node index");
    };
    for (std::size_t i = 0; i < file.Nodes.size(); ++i) {
        std::vector<MapNode*> connections;
        for (int c : file.Nodes[i].Connections) {
            if (MapNode* node = nodeAt(c)) connections.push_back(node);
            else badIndex("nodes[" + std::to_string(i) + "].connections", c);
        }
        // Bad entries were left out above, so the node receives only real pointers and the level
        // is still built.
        nodes[i]->SetConnections(std::move(connections));
    }

    for (std::size_t i = 0; i < file.Roads.size(); ++i) {
        const Road& r = file.Roads[i];
        MapNode* first = nodeAt(r.Node1);
        MapNode* second = nodeAt(r.Node2);
        if (!first || !second) {
            // Reports one index per road: Node2 if the first end was found, otherwise Node1, even
            // when both are bad.
            badIndex("roads[" + std::to_string(i) + "]", first ? r.Node2 : r.Node1);
            continue;
        }
        // The id pair uses the same counting from 1 as the node names: a road between indices 0
        // and 3 gets {1, 4}.
        MapRoad* road = graph->CreateRoad({r.Node1 + 1, r.Node2 + 1}, first, second, root);
        std::vector<engine::Vec2> points = r.Points;
        // A road without points becomes a straight line between its two nodes. Both indices were
        // resolved above, so the lookups in file.Nodes stay in range.
        if (points.empty())
            points = {file.Nodes[static_cast<std::size_t>(r.Node1)].Position,
                      file.Nodes[static_cast<std::size_t>(r.Node2)].Position};
        for (std::size_t p = 0; p < points.size(); ++p) {
            engine::GameObject* point = scene.CreateObject("Point" + std::to_string(p + 1), &road->transform());
            point->transform().SetLocalPosition({points[p].x, 0.0f, points[p].y});
            road->AddRoadPoint(point);
        }
        if (r.AutoGenerated || r.RoadWidth || r.MinVertexDistance) {
            MapRoad::EditorData data(r.RoadWidth.value_or(1.0f),
                                     r.MinVertexDistance.value_or(RoadCreator::DefaultMinVertexDistance));
            data.AutoGenerated = r.AutoGenerated;
            road->SetEditorData(data);
        }
        // Handed to the graph after its points and editor data are on it, so AddRoad receives a
        // filled road.
        graph->AddRoad(road);
    }
    return graph;
}

}  // namespace Korvane::InGame
