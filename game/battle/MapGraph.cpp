/*
 * Builds a level's graph of nodes and roads and answers path questions about it. GenerateMap
 * creates the nodes, links them both ways and makes a road for each valid connection;
 * GenerateRoadMeshes can then give a mesh to the roads that have points. At level start Initialize
 * drops dead roads and has the others measure themselves. GetPaths walks the nodes' connection
 * lists, not the road list, and looks up a road only to add up the length of each step.
 */
#include "game/battle/MapGraph.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/battle/LevelCreationData.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/battle/RoadCreator.h"
#include "game/common/SingletonAsset.h"

namespace Korvane::InGame {

void MapGraph::AddRoad(MapRoad* road) { _roads.emplace_back(road); }

void MapGraph::Initialize(const SkinInformation* skinInfo) {
    // This has to come before the loop, which calls through each reference without a check.
    std::erase_if(_roads, [](const engine::Ref<MapRoad>& road) { return !road; });
    for (const auto& road : _roads) road->Initialize(skinInfo);
}

// A linear scan. Empty references are skipped here too, since the list may hold some before
// Initialize has run or after a road has gone.
MapRoad* MapGraph::GetRoadBetweenNodes(const MapNode* start, const MapNode* end) const {
    for (const auto& ref : _roads) {
        MapRoad* road = ref.get();
        if (!road) continue;
        if ((road->Node1() == start && road->Node2() == end) || (road->Node1() == end && road->Node2() == start))
            return road;
    }
    return nullptr;
}

// Two nodes can be connected without a road between them. Infinity then makes the whole path's sum
// infinite, so the path is still listed but is longer than one with a road at each step.
float MapGraph::GetDistanceBetweenNodes(const MapNode* current, const MapNode* neighbor) const {
    const MapRoad* road = GetRoadBetweenNodes(current, neighbor);
    return road ? road->Length() : engine::kInfinity;
}

// With A, B and C all joined and A listing B before C, the search from {A} to C first returns {A,
// B, C} and then {A, C}. The number of paths can grow very fast with the number of connections.
std::vector<std::vector<MapNode*>> MapGraph::GetReversePathsCollections(const std::vector<MapNode*>& list,
                                                                        MapNode* currentNode,
                                                                        const MapNode* endNode) const {
    // The branch stops at the first arrival, so no path passes through the end node and comes back
    // to it.
    if (currentNode == endNode) return {list};
    std::vector<std::vector<MapNode*>> collected;
    for (MapNode* connection : currentNode->Connections()) {
        if (!connection) continue;
        // Skipping nodes already on the path keeps it simple and also ends the recursion in a
        // graph with loops.
        if (std::find(list.begin(), list.end(), connection) != list.end()) continue;
        // Each branch extends its own copy, so the nodes tried through one neighbour do not block
        // the next.
        std::vector<MapNode*> next = list;
        next.push_back(connection);
        auto found = GetReversePathsCollections(next, connection, endNode);
        for (auto& path : found) collected.push_back(std::move(path));
    }
    return collected;
}

std::vector<Path> MapGraph::GetPaths(MapNode* start, const MapNode* end) const {
    // A missing node is a caller's mistake; it must not take the match down with it.
    if (!start || !end) {
        engine::Log::Error(std::string("MapGraph.GetPaths: the ") + (!start ? "start" : "end") + " node is missing");
        return {};
    }
    std::vector<Path> paths;
    for (auto& nodes : GetReversePathsCollections({start}, start, end)) {
        // When start equals end the search returns the one-node list {start}, which has no step to
        // travel and is dropped.
        if (nodes.size() < 2) continue;
        float length = 0.0f;
        // The length is summed before the node list is moved into the path below, which leaves it
        // unusable.
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) length += GetDistanceBetweenNodes(nodes[i], nodes[i + 1]);
        paths.emplace_back(std::move(nodes), length);
    }
    return paths;
}

namespace {

// Reuses a child that is already there, and moves it to the parent's origin just like a new one.
engine::Transform& FindOrCreateChild(engine::GameObject& parent, const char* name) {
    engine::Transform* child = parent.transform().Find(name);
    if (!child) child = &parent.scene().CreateObject(name, &parent.transform())->transform();
    child->SetLocalPosition(engine::Vec3::Zero());
    return *child;
}

}  // namespace

void MapGraph::GenerateMap(int nodes, const std::vector<std::pair<int, int>>& connections,
                           const GenerationHooks& hooks) {
    engine::GameObject& level = gameObject();
    // This check comes before any change. Without the hook nothing stops a second call, which
    // would append further nodes and roads.
    if (hooks.HasLevelRuntime && hooks.HasLevelRuntime(level)) return;
    if (hooks.AddLevelRuntime) hooks.AddLevelRuntime(level);
    level.transform().SetPosition(engine::Vec3::Zero());

    engine::Transform& graph = FindOrCreateChild(level, "Graph");
    engine::Transform& objects = FindOrCreateChild(level, "Objects");

    // Names and connection numbers count from 1 while _nodes counts from 0, hence the x - 1 and y
    // - 1 below.
    for (int i = 1; i <= nodes; ++i) {
        engine::GameObject* node = scene().CreateObject("Node " + std::to_string(i), &graph);
        _nodes.push_back(node->AddComponent<MapNode>());
    }
    const int count = static_cast<int>(_nodes.size());
    for (const auto& pair : connections) {
        auto [x, y] = pair;
        // With three nodes, the pairs 0-1, 2-4 and 2-2 are logged and skipped while the others are
        // still built. The lower bound also keeps x - 1 from going negative and turning into a
        // huge index.
        if (x < 1 || x > count || y < 1 || y > count || x == y) {
            engine::Log::Error("MapGraph.GenerateMap: connection " + std::to_string(x) + "-" + std::to_string(y) +
                               " does not join two different nodes of 1.." + std::to_string(count));
            continue;
        }
        MapNode* first = _nodes[static_cast<std::size_t>(x - 1)];
        MapNode* second = _nodes[static_cast<std::size_t>(y - 1)];
        // The search only follows connections out of a node, so a road usable both ways needs an
        // entry at both ends.
        first->AddConnection(second);
        second->AddConnection(first);
        _roads.emplace_back(CreateRoad(pair, first, second, &graph));
    }

    // Runs after the loops so that the hook sees all nodes, connections and roads.
    if (hooks.GenerateEnvironments) hooks.GenerateEnvironments(*this);

    if (const auto* data = Plumwick::Base::SingletonAsset<LevelCreationData>::Instance();
        data && data->DefaultFieldTemplate) {
        engine::GameObject* field = scene().Instantiate(data->DefaultFieldTemplate, &objects);
        field->transform().SetLocalPosition(engine::Vec3::Zero());
        field->transform().SetLocalScale(engine::Vec3{5, 5, 5});
    }
}

// The road is not added to _roads here; the caller does that, as GenerateMap shows. The pair
// serves only for the name, so {1, 2} gives "Road1-2".
MapRoad* MapGraph::CreateRoad(std::pair<int, int> connection, MapNode* firstNode, MapNode* secondNode,
                              engine::Transform* parent) {
    std::string name = "Road" + std::to_string(connection.first) + "-" + std::to_string(connection.second);
    engine::GameObject* object = scene().CreateObject(std::move(name), parent);
    auto* road = object->AddComponent<MapRoad>();
    road->SetNode1(firstNode);
    road->SetNode2(secondNode);
    return road;
}

void MapGraph::GenerateRoadMeshes(float width, float minVertexDistance) {
    for (const auto& ref : _roads) {
        MapRoad* road = ref.get();
        if (!road || road->RoadPoints().size() < 2) continue;
        std::vector<engine::Vec3> points;
        for (const auto& point : road->RoadPoints())
            if (point) points.push_back(point->transform().position());
        RoadCreator::CreateRoadMesh(gameObject().name(), *road, points, &road->transform(), width, minVertexDistance);
    }
}

// A two-way link is listed at both ends: node 1 yields {1, 2}, and node 2's {2, 1} is then found
// among the pairs and left out. A one-way link also gives one pair.
std::vector<MapGraph::NodePair> MapGraph::ConnectedPairs() const {
    std::vector<NodePair> pairs;
    for (MapNode* node : _nodes) {
        if (!node) continue;
        for (MapNode* connection : node->Connections()) {
            bool drawn = std::any_of(pairs.begin(), pairs.end(), [&](const NodePair& p) {
                return (p.Node1 == node && p.Node2 == connection) || (p.Node1 == connection && p.Node2 == node);
            });
            if (!drawn) pairs.push_back({node, connection});
        }
    }
    return pairs;
}

}  // namespace Korvane::InGame
