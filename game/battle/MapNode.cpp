/*
 * Appends neighbours to a node, ignoring nulls and repeats, with a linear search by pointer that
 * keeps their order.
 */
#include "game/battle/MapNode.h"

#include <algorithm>

namespace Korvane::InGame {

void MapNode::AddConnection(MapNode* node) {
    if (!node || IsConnectedTo(node)) return;
    _connections.push_back(node);
}

bool MapNode::IsConnectedTo(const MapNode* node) const {
    return std::find(_connections.begin(), _connections.end(), node) != _connections.end();
}

}  // namespace Korvane::InGame
