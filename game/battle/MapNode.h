#pragma once
// A node of the level graph: a point on the ground (its object's world position) and the
// neighbours reachable from it, in authoring order. The path search walks these lists, so
// their order decides which of two equally short routes is taken. Connections name nodes of
// the same level; they live and die together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Korvane::InGame {

class MapNode : public engine::Component {
public:
    const std::vector<MapNode*>& Connections() const { return _connections; }
    engine::Vec3 Position() const { return transform().position(); }

    // Appends a neighbour unless it is already listed.
    void AddConnection(MapNode* node);
    // Replaces the list as authored, order and all.
    void SetConnections(std::vector<MapNode*> connections) { _connections = std::move(connections); }
    bool IsConnectedTo(const MapNode* node) const;

private:
    std::vector<MapNode*> _connections;
};

}  // namespace Korvane::InGame
