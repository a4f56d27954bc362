#include "game/battle/RouteChoice.h"

#include <cmath>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"

namespace Korvane::InGame {

namespace {

bool Closed(const MapNode* node, int playerId, const RouteChoice::OwnerOfNode& ownerOfNode) {
    if (!ownerOfNode) return false;
    std::optional<int> owner = ownerOfNode(node);
    return owner && *owner != playerId;
}

// The part of the graph a route can use, indexed: the nodes reachable from the start
// without passing a closed node or the destination, and their edges in connection order.
struct LocalGraph {
    struct Edge {
        int to;
        float length;
    };
    std::vector<MapNode*> nodes;
    std::vector<char> closed;
    std::vector<std::vector<Edge>> edges;
    int target = -1;
};

LocalGraph Reachable(const MapGraph& graph, MapNode* from, const MapNode* to, int playerId,
                     const RouteChoice::OwnerOfNode& ownerOfNode) {
    LocalGraph g;
    std::unordered_map<const MapNode*, int> index;
    index.emplace(from, 0);
    g.nodes.push_back(from);
    g.closed.push_back(0);
    g.edges.emplace_back();
    for (std::size_t q = 0; q < g.nodes.size(); ++q) {
        MapNode* node = g.nodes[q];
        if (node == to || g.closed[q]) continue;
        for (MapNode* next : node->Connections()) {
            if (!next) continue;
            auto [it, inserted] = index.try_emplace(next, static_cast<int>(g.nodes.size()));
            if (inserted) {
                g.nodes.push_back(next);
                g.closed.push_back(next != to && Closed(next, playerId, ownerOfNode));
                g.edges.emplace_back();
            }
            g.edges[q].push_back({it->second, graph.GetDistanceBetweenNodes(node, next)});
        }
    }
    if (auto it = index.find(to); it != index.end()) g.target = it->second;
    return g;
}

// Shortest open walk from every node to the target (a lower bound on what any path from
// there still has to cover), and the float length of the shortest one from the start,
// which is itself an open simple path and so bounds the answer from above.
struct Bounds {
    std::vector<double> toTarget;
    float startWalkLength = engine::kInfinity;
};

Bounds ShortestWalks(const LocalGraph& g) {
    const std::size_t n = g.nodes.size();
    std::vector<std::vector<std::pair<int, float>>> incoming(n);
    for (std::size_t u = 0; u < n; ++u)
        for (const auto& e : g.edges[u])
            incoming[static_cast<std::size_t>(e.to)].emplace_back(static_cast<int>(u), e.length);

    Bounds b;
    b.toTarget.assign(n, std::numeric_limits<double>::infinity());
    std::vector<int> next(n, -1);
    std::vector<float> nextLength(n, 0.0f);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    b.toTarget[static_cast<std::size_t>(g.target)] = 0.0;
    open.emplace(0.0, g.target);
    while (!open.empty()) {
        auto [d, x] = open.top();
        open.pop();
        auto xi = static_cast<std::size_t>(x);
        if (d > b.toTarget[xi]) continue;
        if (x != g.target && g.closed[xi]) continue;  // nobody may pass through it
        for (auto [u, length] : incoming[xi]) {
            if (!(length <= engine::kMaxFloat)) continue;  // no road (or a broken one): never usable
            double nd = d + static_cast<double>(length);
            auto ui = static_cast<std::size_t>(u);
            if (nd < b.toTarget[ui]) {
                b.toTarget[ui] = nd;
                next[ui] = x;
                nextLength[ui] = length;
                open.emplace(nd, u);
            }
        }
    }
    if (next[0] >= 0) {
        float length = 0.0f;  // summed as the path search sums it
        for (int x = 0; x != g.target; x = next[static_cast<std::size_t>(x)])
            length += nextLength[static_cast<std::size_t>(x)];
        b.startWalkLength = length;
    }
    return b;
}

class Search {
public:
    Search(const LocalGraph& g, const Bounds& bounds)
        : _g(g), _toTarget(bounds.toTarget), _upper(static_cast<double>(bounds.startWalkLength)) {
        // Float sums may round down by one part in 2^24 per road; shrinking the lower bound
        // by more than that keeps every cut safe.
        _shrink = 1.0 - static_cast<double>(g.nodes.size() + 2) * std::ldexp(1.0, -23);
        _visited.assign(g.nodes.size(), 0);
        _visited[0] = 1;
        _stack.push_back(0);
    }

    void Run() { Visit(0, 0.0f); }
    bool Found() const { return !_bestPath.empty(); }
    float Best() const { return _best; }
    const std::vector<int>& BestPath() const { return _bestPath; }

private:
    void Visit(int u, float partial) {
        for (const auto& e : _g.edges[static_cast<std::size_t>(u)]) {
            const auto v = static_cast<std::size_t>(e.to);
            if (_visited[v]) continue;
            const float length = partial + e.length;
            if (e.to == _g.target) {
                if (length < _best) {
                    _best = length;
                    _bestPath = _stack;
                    _bestPath.push_back(e.to);
                }
                continue;
            }
            if (_g.closed[v]) continue;
            // Roads only add length, so a partial path that is not shorter than the best can
            // never end strictly shorter; nor can one whose cheapest completion is too long.
            if (!(length < _best)) continue;
            const double lower = (static_cast<double>(length) + _toTarget[v]) * _shrink;
            if (!(lower < static_cast<double>(_best)) || lower > _upper) continue;
            _visited[v] = 1;
            _stack.push_back(e.to);
            Visit(e.to, length);
            _stack.pop_back();
            _visited[v] = 0;
        }
    }

    const LocalGraph& _g;
    const std::vector<double>& _toTarget;
    double _upper;
    double _shrink = 1.0;
    std::vector<char> _visited;
    std::vector<int> _stack;
    float _best = engine::kMaxFloat;
    std::vector<int> _bestPath;
};

bool CheckEnds(const MapNode* from, const MapNode* to) {
    if (from && to) return true;
    engine::Log::Error(std::string("RouteChoice: the ") + (!from ? "start" : "end") + " node is missing");
    return false;
}

}  // namespace

bool RouteChoice::IsOpen(const Path& path, int playerId, const OwnerOfNode& ownerOfNode) {
    const auto& nodes = path.Nodes();
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        if (Closed(nodes[i], playerId, ownerOfNode)) return false;
    return true;
}

std::optional<Path> RouteChoice::FindRouteReference(const MapGraph& graph, const MapNode* from, const MapNode* to,
                                                    int playerId, const OwnerOfNode& ownerOfNode) {
    if (!CheckEnds(from, to)) return std::nullopt;
    // The graph hands out its own nodes; the start is one of them.
    std::vector<Path> paths = graph.GetPaths(const_cast<MapNode*>(from), to);
    float best = engine::kMaxFloat;
    Path* chosen = nullptr;
    for (Path& path : paths) {
        if (!IsOpen(path, playerId, ownerOfNode)) continue;
        if (path.Length() < best) {
            best = path.Length();
            chosen = &path;
        }
    }
    if (!chosen) return std::nullopt;
    return std::move(*chosen);
}

std::optional<Path> RouteChoice::FindRoute(const MapGraph& graph, const MapNode* from, const MapNode* to, int playerId,
                                           const OwnerOfNode& ownerOfNode) {
    if (!CheckEnds(from, to)) return std::nullopt;
    if (from == to || Closed(from, playerId, ownerOfNode)) return std::nullopt;
    LocalGraph g = Reachable(graph, const_cast<MapNode*>(from), to, playerId, ownerOfNode);
    if (g.target < 0) return std::nullopt;
    Bounds bounds = ShortestWalks(g);
    if (std::isinf(bounds.toTarget[0])) return std::nullopt;
    Search search(g, bounds);
    search.Run();
    if (!search.Found()) return std::nullopt;
    std::vector<MapNode*> nodes;
    nodes.reserve(search.BestPath().size());
    for (int i : search.BestPath()) nodes.push_back(g.nodes[static_cast<std::size_t>(i)]);
    return Path(std::move(nodes), search.Best());
}

}  // namespace Korvane::InGame
