#pragma once
// The level graph, on the level object beside the level runtime: every node and road of the
// level in authoring order. It answers which road joins two nodes and how long it is, every
// simple path between two nodes, and (through RouteChoice) the shortest open route.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/battle/Path.h"
#include "game/battle/RouteChoice.h"

namespace engine {
class Transform;
}

namespace Korvane::InGame {

class MapNode;
class MapRoad;
struct SkinInformation;

class MapGraph : public engine::Component {
public:
    // A pair of connected nodes, as the editor draws them (each pair once).
    struct NodePair {
        MapNode* Node1 = nullptr;
        MapNode* Node2 = nullptr;
    };

    // What map generation leaves to the level runtime and its buildings.
    struct GenerationHooks {
        // True when the object already is a level; generation then leaves it alone.
        std::function<bool(const engine::GameObject& level)> HasLevelRuntime;
        // Makes the object a level (adds the runtime).
        std::function<void(engine::GameObject& level)> AddLevelRuntime;
        // Puts one default building on every node of the fresh graph.
        std::function<void(MapGraph& graph)> GenerateEnvironments;
    };

    const std::vector<MapNode*>& Nodes() const { return _nodes; }
    const std::vector<engine::Ref<MapRoad>>& Roads() const { return _roads; }
    void AddNode(MapNode* node) { _nodes.push_back(node); }
    void AddRoad(MapRoad* road);

    // At level start: drops roads that are gone, then prepares each road. `skinInfo` may be null.
    void Initialize(const SkinInformation* skinInfo);

    // Every simple path from start to end in depth-first order (each node's connection order),
    // with its length. Empty when start equals end; a missing node is logged and gives none.
    std::vector<Path> GetPaths(MapNode* start, const MapNode* end) const;
    // The search step: every simple continuation of `list` (which ends at currentNode) to endNode.
    std::vector<std::vector<MapNode*>> GetReversePathsCollections(const std::vector<MapNode*>& list,
                                                                  MapNode* currentNode, const MapNode* endNode) const;
    // Length of the first road joining the two, or positive infinity when none does.
    float GetDistanceBetweenNodes(const MapNode* current, const MapNode* neighbor) const;
    // The first road in authoring order joining the two, either way round.
    MapRoad* GetRoadBetweenNodes(const MapNode* start, const MapNode* end) const;

    // The shortest route open to `playerId` (see RouteChoice).
    std::optional<Path> FindRoute(const MapNode* from, const MapNode* to, int playerId,
                                  const RouteChoice::OwnerOfNode& ownerOfNode) const {
        return RouteChoice::FindRoute(*this, from, to, playerId, ownerOfNode);
    }

    // Authoring. `connections` are pairs of 1-based node numbers.
    void GenerateMap(int nodes, const std::vector<std::pair<int, int>>& connections, const GenerationHooks& hooks = {});
    MapRoad* CreateRoad(std::pair<int, int> connection, MapNode* firstNode, MapNode* secondNode,
                        engine::Transform* parent);
    void GenerateRoadMeshes(float width, float minVertexDistance);
    // The connected pairs the editor draws as lines, each pair once.
    std::vector<NodePair> ConnectedPairs() const;

private:
    std::vector<MapNode*> _nodes;
    std::vector<engine::Ref<MapRoad>> _roads;
};

}  // namespace Korvane::InGame
