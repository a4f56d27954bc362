#pragma once
// The route choice: the shortest path from one node to another that does not pass a
// building of someone else.
//
// A path is open for player P when no node of it but the last holds a building whose owner
// is not P (the sender's own node counts, the destination does not). Of the open paths, the
// shortest is taken; among equally long ones the first in depth-first order (each node's
// connection order) wins, and a path of infinite length (a connection without a road) is
// never taken.
//
// FindRouteReference says this literally: list every simple path, drop the closed ones,
// keep the first strictly shortest. That is exponential in the cycles of the graph, so
// FindRoute walks the same depth-first order but never enters a closed node and abandons a
// partial path as soon as it provably cannot end strictly shorter than the best found so
// far or than the shortest open walk; it returns exactly the reference's path and length.
#include <functional>
#include <optional>

#include "game/battle/Path.h"

namespace Korvane::InGame {

class MapGraph;
class MapNode;

class RouteChoice {
public:
    // The owner of the building standing on a node, or none when nothing stands there.
    using OwnerOfNode = std::function<std::optional<int>(const MapNode* node)>;

    static std::optional<Path> FindRoute(const MapGraph& graph, const MapNode* from, const MapNode* to, int playerId,
                                         const OwnerOfNode& ownerOfNode);
    static std::optional<Path> FindRouteReference(const MapGraph& graph, const MapNode* from, const MapNode* to,
                                                  int playerId, const OwnerOfNode& ownerOfNode);
    static bool IsOpen(const Path& path, int playerId, const OwnerOfNode& ownerOfNode);
};

}  // namespace Korvane::InGame
