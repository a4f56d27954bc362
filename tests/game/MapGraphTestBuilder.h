/*
 * Puts together a small level in a scene of its own: a level object carrying the graph component,
 * a child object holding nodes and roads, and a map of who owns which node. Tests add nodes first,
 * then join them by a connection, a road or both, and call Initialize once the graph is complete.
 * The scene owns the objects, so the pointers handed out die with the builder.
 */
#pragma once
// Builds small level graphs in a scene for the graph and route tests.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/battle/RouteChoice.h"

namespace graph_test {

using Korvane::InGame::MapGraph;
using Korvane::InGame::MapNode;
using Korvane::InGame::MapRoad;

struct GraphBuilder {
    engine::Scene scene;
    // These initialisers run in declaration order and each uses members above it, so the scene
    // must stay first and the level before its child and the graph.
    engine::GameObject* level = scene.CreateObject("Level");
    engine::GameObject* graphObject = scene.CreateObject("Graph", &level->transform());
    MapGraph* graph = level->AddComponent<MapGraph>();
    std::vector<MapNode*> nodes;
    std::map<const MapNode*, int> owners;  // nodes without an entry hold no building

    MapNode* Node(float x, float z) {
        auto* object = scene.CreateObject("Node " + std::to_string(nodes.size() + 1), &graphObject->transform());
        // A local position, so the node follows the level when a test moves it; Road turns its via
        // points into world space to match.
        object->transform().SetLocalPosition({x, 0.0f, z});
        auto* node = object->AddComponent<MapNode>();
        graph->AddNode(node);
        nodes.push_back(node);
        return node;
    }
    // A road from a to b through `via` (ground x-z points between the ends).
    MapRoad* Road(MapNode* a, MapNode* b, const std::vector<engine::Vec2>& via = {}) {
        // Adds only the road. Without Connect the nodes are not neighbours, and no path uses it.
        auto* object = scene.CreateObject("Road", &graphObject->transform());
        auto* road = object->AddComponent<MapRoad>();
        road->SetNode1(a);
        road->SetNode2(b);
        auto addPoint = [&](engine::Vec3 world) {
            auto* point = scene.CreateObject("Point", &object->transform());
            point->transform().SetPosition(world);
            road->AddRoadPoint(point);
        };
        addPoint(a->Position());
        for (auto p : via) addPoint(level->transform().TransformPoint({p.x, 0.0f, p.y}));
        addPoint(b->Position());
        graph->AddRoad(road);
        return road;
    }
    void Connect(MapNode* a, MapNode* b) {
        a->AddConnection(b);
        b->AddConnection(a);
    }
    // Both ways, with a straight road.
    MapRoad* Link(MapNode* a, MapNode* b, const std::vector<engine::Vec2>& via = {}) {
        Connect(a, b);
        return Road(a, b, via);
    }
    void Initialize() { graph->Initialize(nullptr); }

    Korvane::InGame::RouteChoice::OwnerOfNode Owners() const {
        // The lambda keeps a pointer to this builder, so it must not outlive it. Owners set later
        // are still seen, because the map is read on each call.
        return [this](const MapNode* node) -> std::optional<int> {
            auto it = owners.find(node);
            if (it == owners.end()) return std::nullopt;
            return it->second;
        };
    }
    // Node numbers (0-based, creation order) of a path, for readable expectations.
    std::vector<int> Numbers(const std::vector<MapNode*>& path) const {
        std::vector<int> out;
        for (auto* node : path) {
            // Stays -1 for a node this builder did not create, so a stray node shows up in the
            // expectation.
            int index = -1;
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i] == node) index = static_cast<int>(i);
            out.push_back(index);
        }
        return out;
    }
};

}  // namespace graph_test
