/*
 * Recomputes a path's length from its node positions, as straight distances over the graph edges
 * that join its nodes, and overwrites the stored length.
 */
#include "game/battle/Path.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "game/battle/MapNode.h"

namespace Korvane::InGame {

void Path::Bake() {
    float length = 0.0f;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const MapNode* node = _nodes[i];
        if (!node) continue;
        auto walkedEnd = _nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        for (MapNode* connection : node->Connections()) {
            if (std::find(_nodes.begin(), _nodes.end(), connection) == _nodes.end()) continue;
            // In a path A, B, C, node B skips A here because A already added their shared edge.
            if (std::find(_nodes.begin(), walkedEnd, connection) != walkedEnd) continue;
            length += engine::Vec3::Distance(node->Position(), connection->Position());
        }
    }
    _length = length;
}

}  // namespace Korvane::InGame
